#pragma once
// A transitionable state that receives the UI widgets' events through
// getEvent(name, sender, data, params); the base ignores them.
#include "flixel/addons/transition/FlxTransitionableState.h"

class FlxUIState : public FlxTransitionableState {
    REFLECT_CLASS_DECL(FlxUIState)
public:
    explicit FlxUIState(const Dynamic& transIn = Dynamic(), const Dynamic& transOut = Dynamic())
        : FlxTransitionableState(transIn, transOut) {}

    virtual void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                          const Dynamic& params = Dynamic());
};
