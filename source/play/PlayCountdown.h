#pragma once
// The start of a play: the countdown timer and pictures, the intro sounds'
// suffix and the flags that skip or mark it. The play state holds one; by
// name they are its own fields.
#include "flixel/FlxSprite.h"
#include "flixel/util/FlxTimer.h"

#include <string>

struct PlayCountdown {
    bool skipCountdown = false;
    std::string introSoundsSuffix;
    Ref<FlxTimer> startTimer;
    Ref<FlxSprite> countdownReady;
    Ref<FlxSprite> countdownSet;
    Ref<FlxSprite> countdownGo;
    bool skipArrowStartTween = false;
    bool startedCountdown = false;
};
