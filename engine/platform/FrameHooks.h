#pragma once
// Hooks by which engine areas plug into the frame loop without the loop knowing
// them: platform events, work before and after the state's update, and the
// clean-up at a state switch. Lower order values run first.
//
// Frame order: events -> pre-update hooks (input edges) -> state update ->
// post-update hooks (tweens 100, timers 200, sounds 300) -> cameras -> draw.
#include <functional>

union SDL_Event;

namespace FrameHooks {
using EventFn = std::function<void(const SDL_Event&)>;
using TickFn = std::function<void(double elapsed)>;
using VoidFn = std::function<void()>;

void addEventHandler(int order, EventFn fn);
void addPreUpdate(int order, TickFn fn);
void addPostUpdate(int order, TickFn fn);
// Runs when the game switches to a new state, before the old one is destroyed.
void addStateSwitch(int order, VoidFn fn);

void dispatchEvent(const SDL_Event& e);
void runPreUpdate(double elapsed);
void runPostUpdate(double elapsed);
void runStateSwitch();
}  // namespace FrameHooks
