#pragma once
// Steps a list of timers once per frame and runs their handlers (see FlxTimer).
// Timers started, cancelled or reset from handlers are handled safely; a timer
// added during a step first counts on the next one.
#include "core/Object.h"

#include <vector>

class FlxTimer;

class FlxTimerManager : public Object {
    REFLECT_CLASS_DECL(FlxTimerManager)
public:
    void add(const Ref<FlxTimer>& timer);
    void remove(FlxTimer* timer);
    void update(double elapsed);
    // Drops every timer without running handlers (each is cancelled and its
    // handler dropped).
    void clear();
    int count() const { return static_cast<int>(timers_.size()); }

private:
    std::vector<Ref<FlxTimer>> timers_;
};
