#pragma once
// A soldier of the tank stage: runs in so that it reaches its end point at
// strumTime, is shot there ("shot" plays once, offset (300, 200) when running
// right) and is killed when the shot animation ends.
#include "core/Array.h"
#include "flixel/FlxSprite.h"

class TankmenBG : public FlxSprite {
    REFLECT_CLASS_DECL(TankmenBG)
public:
    // The speaker character's chart rows ([time ms, lane, ...]), sorted by time.
    static DynArray animationNotes;

    TankmenBG(double x = 0, double y = 0, bool runsRight = false);

    double tankSpeed = 0.7;
    double endingOffset = 0;
    bool goingRight = false;
    double strumTime = 0;

    void resetShit(double x, double y, bool goingRight);
    void update(double elapsed) override;
};
