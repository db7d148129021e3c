#pragma once
// The train stage's glow gradient: bop() restores its full height (400) at
// originalY; it then sinks by 1000 pixels of height per second with its bottom
// edge fixed, and hides at y -5000 once no height is left.
#include "flixel/FlxSprite.h"

class PhillyGlowGradient : public FlxSprite {
    REFLECT_CLASS_DECL(PhillyGlowGradient)
public:
    PhillyGlowGradient(double x = 0, double y = 0);

    double originalY = 0;
    int originalHeight = 400;
    double intendedAlpha = 1;

    void update(double elapsed) override;
    void bop();
};
