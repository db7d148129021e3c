#pragma once
// A state opened over another. close() asks the parent to close it (through the
// parent's overridable closeSubState); the close is applied at the parent's
// next update. `bgColor` (transparent by default) is drawn over the default
// cameras before the members.
#include "flixel/FlxState.h"

#include <functional>

class FlxSubState : public FlxState {
    REFLECT_CLASS_DECL(FlxSubState)
public:
    explicit FlxSubState(FlxColor bgColor = FlxColor::TRANSPARENT) : bgColor(bgColor) {}

    FlxColor bgColor = FlxColor::TRANSPARENT;
    // The state this one is open on (not owned).
    FlxState* _parentState = nullptr;
    std::function<void()> openCallback;
    std::function<void()> closeCallback;

    virtual void close();
    void draw() override;
    void destroy() override;
};
