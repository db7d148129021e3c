#pragma once
// Tween kinds, as flag Ints ("flixel.tweens.FlxTweenType"; the same values are
// statics of FlxTween too). BACKWARD combines with the others: the tween runs
// from its end values to its start values.
//  PERSIST   stops when done and stays in its manager, inactive; start() reruns it.
//  LOOPING   starts over when done, for ever (loopDelay before each rerun).
//  PINGPONG  runs forth and back for ever, flipping direction at each end.
//  ONESHOT   (the default) leaves its manager and is destroyed when done.
#include "core/Object.h"

class FlxTweenType : public Object {
    REFLECT_CLASS_DECL(FlxTweenType)
public:
    static constexpr int PERSIST = 1;
    static constexpr int LOOPING = 2;
    static constexpr int PINGPONG = 4;
    static constexpr int ONESHOT = 8;
    static constexpr int BACKWARD = 16;
};
