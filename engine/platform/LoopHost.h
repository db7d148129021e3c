#pragma once
// What a real-time loop needs of the window it runs in, and nothing of the
// game: a steady clock, the events with the moment each one happened,
// waiting, and presenting a drawn frame. platform::Window is the real one;
// benchmarks drive the same loop with their own.
#include <functional>

union SDL_Event;

namespace render {
class Renderer;
}

namespace platform {

class LoopHost {
public:
    virtual ~LoopHost() = default;
    // Seconds on a steady clock.
    virtual double now() = 0;
    // The next pending event, in arrival order, and the moment it happened
    // (on now()'s clock); false when none is pending.
    virtual bool nextEvent(SDL_Event& event, double& time) = 0;
    // Sleeps until `deadline` (now()'s clock) or until an event arrives.
    virtual void waitUntil(double deadline) = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    // True once the window was closed or quit() asked for.
    virtual bool closing() const = 0;
    virtual void quit() = 0;
    // Where frames are drawn (null: nothing is drawn), and the size in device
    // pixels they are shown at (0 x 0: nowhere).
    virtual render::Renderer* frameRenderer() = 0;
    virtual void drawableSize(int& w, int& h) const = 0;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
    // Runs `fn` when the host goes away, so `owner` drops what it holds of it
    // (one entry per owner: a new one replaces it); forget() removes it.
    virtual void whenClosed(const void* owner, std::function<void()> fn) = 0;
    virtual void forget(const void* owner) = 0;
};

}  // namespace platform
