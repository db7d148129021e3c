#pragma once
// The limousine stage dancer: alternates "danceLeft" and "danceRight".
#include "flixel/FlxSprite.h"

class BackgroundDancer : public FlxSprite {
    REFLECT_CLASS_DECL(BackgroundDancer)
public:
    BackgroundDancer(double x = 0, double y = 0);

    bool danceDir = false;

    void dance();
};
