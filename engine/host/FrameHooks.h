#pragma once
// Hooks by which engine areas plug into the frame loop without the loop knowing
// them: platform events, work before and after the state's update, and the
// clean-up at a state switch. Lower order values run first.
//
// Frame order: events -> pre-update hooks (input edges) -> state update ->
// post-update hooks (tweens, timers, sounds) -> cameras -> draw.
#include <functional>

union SDL_Event;

namespace FrameHooks {
// The orders the engine's areas use; new hooks pick their place among these.
namespace Order {
// Event handlers and pre-update hooks.
constexpr int Input = 0;       // keyboard and mouse events and edges
constexpr int Gamepads = 1;    // gamepad polling
constexpr int AudioClock = 2;  // the mixer's silent or stepped clock, before states read positions
constexpr int ActionTick = 5;  // action checks cached per tick
// Post-update and state-switch hooks (and the sound focus handler).
constexpr int Tweens = 100;
constexpr int Timers = 200;
constexpr int Sounds = 300;       // end events, volume, focus pause; non-persistent sounds dropped at a switch
constexpr int AfterFrame = 1000;  // the program's own per-frame work, after everything else
}  // namespace Order

using EventFn = std::function<void(const SDL_Event&)>;
using TickFn = std::function<void(double elapsed)>;
using VoidFn = std::function<void()>;

void addEventHandler(int order, EventFn fn);
void addPreUpdate(int order, TickFn fn);
void addPostUpdate(int order, TickFn fn);
// Runs when the game switches to a new state, before the old one is destroyed.
void addStateSwitch(int order, VoidFn fn);

// `lag`: seconds since the event happened (0: it happens now, as injected
// events do). Handlers read it through eventLag() while it is dispatched.
// While the hold answers true, a requested switch waits: the frame updates
// nothing (the old state is drawn as it was). The hold bounds its own wait.
void setSwitchHold(std::function<bool()> hold);
bool holdSwitch();

void dispatchEvent(const SDL_Event& e, double lag = 0);
double eventLag();
void runPreUpdate(double elapsed);
void runPostUpdate(double elapsed);
void runStateSwitch();
}  // namespace FrameHooks
