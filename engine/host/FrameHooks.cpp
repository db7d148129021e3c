/*
 * Keeps four ordered lists of callbacks, one switch hold and the lag of the current event as
 * process-wide state, and runs a list when the frame loop asks for it. Each list is a
 * function-local static built on first use, so hooks can be registered during static
 * initialisation in any order.
 */
#include "host/FrameHooks.h"

#include <algorithm>
#include <vector>

namespace {
template <class Fn>
struct HookList {
    std::vector<std::pair<int, Fn>> hooks;
    void add(int order, Fn fn) {
        // Searches for the first hook with a greater order, so hooks of equal order run in the
        // order they were added: a second 5 in 0, 5, 100 lands just before 100.
        auto it = std::upper_bound(hooks.begin(), hooks.end(), order,
                                   [](int o, const std::pair<int, Fn>& h) { return o < h.first; });
        hooks.insert(it, {order, std::move(fn)});
    }
    template <class... A>
    void run(A&&... a) {
        // Copy: a hook may add hooks while running.
        auto copy = hooks;
        for (auto& [order, fn] : copy) fn(a...);
    }
};
HookList<FrameHooks::EventFn>& events() {
    static HookList<FrameHooks::EventFn> l;
    return l;
}
HookList<FrameHooks::TickFn>& pre() {
    static HookList<FrameHooks::TickFn> l;
    return l;
}
HookList<FrameHooks::TickFn>& post() {
    static HookList<FrameHooks::TickFn> l;
    return l;
}
HookList<FrameHooks::VoidFn>& switches() {
    static HookList<FrameHooks::VoidFn> l;
    return l;
}
}  // namespace

void FrameHooks::addEventHandler(int order, EventFn fn) { events().add(order, std::move(fn)); }
void FrameHooks::addPreUpdate(int order, TickFn fn) { pre().add(order, std::move(fn)); }
void FrameHooks::addPostUpdate(int order, TickFn fn) { post().add(order, std::move(fn)); }
void FrameHooks::addStateSwitch(int order, VoidFn fn) { switches().add(order, std::move(fn)); }
namespace {
double currentLag = 0;
std::function<bool()>& switchHold() {
    static std::function<bool()> hold;
    return hold;
}
}  // namespace

void FrameHooks::setSwitchHold(std::function<bool()> hold) { switchHold() = std::move(hold); }
// With no hold set, the empty function tests false and is not called.
bool FrameHooks::holdSwitch() { return switchHold() && switchHold()(); }

void FrameHooks::dispatchEvent(const SDL_Event& e, double lag) {
    // Saved so that an event dispatched from inside a handler gives the outer event its lag back.
    double outer = currentLag;
    // A negative lag counts as 0.
    currentLag = lag > 0 ? lag : 0;
    events().run(e);
    currentLag = outer;
}

double FrameHooks::eventLag() { return currentLag; }
void FrameHooks::runPreUpdate(double elapsed) { pre().run(elapsed); }
void FrameHooks::runPostUpdate(double elapsed) { post().run(elapsed); }
void FrameHooks::runStateSwitch() { switches().run(); }
