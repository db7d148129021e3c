#pragma once
// One of a button's events ("flixel.ui.FlxButtonEvent": onUp, onDown, onOver,
// onOut): the callback it runs.
#include "core/Object.h"

#include <functional>

class FlxButtonEvent : public Object {
    REFLECT_CLASS_DECL(FlxButtonEvent)
public:
    explicit FlxButtonEvent(std::function<void()> callback = {}) : callback(std::move(callback)) {}

    std::function<void()> callback;

    void fire() {
        if (callback) {
            auto cb = callback;  // the callback may replace itself
            cb();
        }
    }
    void destroy() { callback = nullptr; }
};
