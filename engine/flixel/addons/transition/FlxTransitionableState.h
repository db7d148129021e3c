#pragma once
// A state that may carry an engine transition. The game draws its own wipe, so
// the transition descriptions are only stored; the two process-wide flags are
// what screens read and clear: skipNextTransIn and skipNextTransOut.
#include "flixel/FlxState.h"

class FlxTransitionableState : public FlxState {
    REFLECT_CLASS_DECL(FlxTransitionableState)
public:
    explicit FlxTransitionableState(const Dynamic& transIn = Dynamic(), const Dynamic& transOut = Dynamic())
        : transIn(transIn), transOut(transOut) {}

    Dynamic transIn;
    Dynamic transOut;

    static Dynamic defaultTransIn;
    static Dynamic defaultTransOut;
    static bool skipNextTransIn;
    static bool skipNextTransOut;
};
