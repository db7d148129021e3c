/*
 * Keeps the list of running timers and steps it from two frame hooks that are registered at static
 * initialisation. A timer's manager pointer and its place in the list change together in add,
 * remove and clear, and update relies on that pointer to see who left during the pass.
 */
#include "flixel/util/FlxTimerManager.h"

#include "core/Reflect.h"
#include "flixel/util/FlxTimer.h"
#include "host/FrameHooks.h"

#include <algorithm>

REFLECT_CLASS(FlxTimerManager, Object, "flixel.util.FlxTimerManager") {
    c.method("update", &FlxTimerManager::update);
    c.method("clear", &FlxTimerManager::clear);
    c.getter("length", &FlxTimerManager::count);
}

namespace {
// The lambdas ask for the global manager when they run, so registering them does not touch it
// during static initialisation.
const bool hooked = [] {
    FrameHooks::addPostUpdate(FrameHooks::Order::Timers,
                              [](double elapsed) { FlxTimer::globalManager()->update(elapsed); });
    FrameHooks::addStateSwitch(FrameHooks::Order::Timers, [] { FlxTimer::globalManager()->clear(); });
    return true;
}();
}  // namespace

void FlxTimerManager::add(const Ref<FlxTimer>& timer) {
    if (!timer || timer->manager == this) return;
    if (timer->manager) timer->manager->remove(timer.get());
    timer->manager = this;
    timers_.push_back(timer);
}

void FlxTimerManager::remove(FlxTimer* timer) {
    if (!timer || timer->manager != this) return;
    // The list may hold the last reference, so this one keeps the timer alive through the erase.
    Ref<FlxTimer> keep(timer);
    timer->manager = nullptr;
    auto it = std::find(timers_.begin(), timers_.end(), timer);
    if (it != timers_.end()) timers_.erase(it);
}

void FlxTimerManager::update(double elapsed) {
    if (timers_.empty()) return;
    std::vector<Ref<FlxTimer>> snapshot = timers_;
    for (const auto& t : snapshot) {
        // An earlier handler in this pass may have cancelled or moved a timer that the snapshot
        // still holds.
        if (t->manager != this || !t->active) continue;
        if (!t->step(elapsed)) continue;
        if (t->finished) remove(t.get());
        if (t->onComplete) {
            TimerCallback cb = t->onComplete;  // the handler may replace or drop itself
            cb(t);
        }
    }
}

void FlxTimerManager::clear() {
    std::vector<Ref<FlxTimer>> old;
    // Emptied first, so whatever runs while handlers are released cannot disturb the loop.
    old.swap(timers_);
    for (const auto& t : old) {
        t->manager = nullptr;
        t->finished = true;
        t->active = false;
        t->onComplete = nullptr;  // handlers often hold the screen that started them
    }
}
