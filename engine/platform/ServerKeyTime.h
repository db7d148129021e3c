#pragma once
// Key times from the X server. With SDL's window-system events on, SDL hands
// out each raw X event just ahead of the events it makes; a key's X event
// carries the server's own time of the press or release, in milliseconds.
// Xorg and Xvfb keep that time on CLOCK_MONOTONIC, so a key's moment is known
// however late the loop gets to read it.
#include <SDL.h>

#include <cstdint>
#include <optional>

namespace platform {

struct ServerKeyTime {
    uint32_t ms = 0;       // the server's time of the key event
    bool pressed = false;  // a press (else a release)
};

// The key time of a raw X key event (SDL_SYSWMEVENT); nothing for any other.
std::optional<ServerKeyTime> serverKeyTime(const SDL_Event& e);
// Milliseconds on CLOCK_MONOTONIC.
double monotonicMs();
// How many seconds before `nowMs` (CLOCK_MONOTONIC) a server time was, taking
// the middle of its millisecond; nothing when the server's clock is plainly
// another one (the time is ahead of now, or more than 10 s back).
std::optional<double> serverTimeAge(uint32_t serverMs, double nowMs);

}  // namespace platform
