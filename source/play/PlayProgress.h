#pragma once
// Where the song is: its clock, length and shown progress, and the timer
// that ends it. The play state holds one; by name they are its own fields.
#include "flixel/util/FlxTimer.h"

struct PlayProgress {
    double songPercent = 0;
    bool updateTime = true;
    double songLength = 0;
    Ref<FlxTimer> finishTimer;
    int previousFrameTime = 0;
    int lastReportedPlayheadPosition = 0;
    double songTime = 0;
};
