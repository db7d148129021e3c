#pragma once
// The school stage crowd: alternates "danceLeft" and "danceRight"; the upset
// set ("BG fangirls dissuaded") replaces the normal one on swapDanceType.
// Pixel art: keeps the sprite's default smoothing.
#include "flixel/FlxSprite.h"

class BackgroundGirls : public FlxSprite {
    REFLECT_CLASS_DECL(BackgroundGirls)
public:
    BackgroundGirls(double x = 0, double y = 0);

    bool isPissed = true;
    bool danceDir = false;

    void swapDanceType();
    void dance();
};
