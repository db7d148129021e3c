#pragma once
// The title picture of one week ("storymenu/<week>"). Each frame it glides
// toward y = targetY x 120 + 480 and, once flashing, blinks 0xFF33FFFF for half
// of every fakeFramerate frames (a tenth of a second at the frame rate it was
// built at; never below 1 frame).
#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

class MenuItem : public FlxSprite {
    REFLECT_CLASS_DECL(MenuItem)
public:
    MenuItem(double x, double y, const std::string& weekName = "");

    double targetY = 0;
    int flashingInt = 0;
    bool isFlashing = false;
    int fakeFramerate = 1;

    void startFlashing();
    void update(double elapsed) override;
};
