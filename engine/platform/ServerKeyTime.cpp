/*
 * Takes the server's time from a raw X key event and turns it into an age in seconds, which
 * Window::take() subtracts from its own clock to date the key.
 */
#include "platform/ServerKeyTime.h"

#include <SDL_syswm.h>
#include <time.h>

#include <algorithm>
#include <cmath>

namespace platform {

std::optional<ServerKeyTime> serverKeyTime(const SDL_Event& e) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The subsystem is checked first because msg is a union, whose x11 member holds an event only
    // for X11.
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return std::nullopt;
    return ServerKeyTime{static_cast<uint32_t>(x.xkey.time), x.type == KeyPress};
#else
    (void)e;
    return std::nullopt;
#endif
}

double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::optional<double> serverTimeAge(uint32_t serverMs, double nowMs) {
    // Server times are 32-bit and wrap: compare within the last 2^32 ms.
    constexpr double wrap = 4294967296.0;
    double ago = std::fmod(nowMs, wrap) - static_cast<double>(serverMs);
    // With a stamp of 4294967290 and a now that wraps to 10, ago is -4294967280, and adding 2^32
    // gives the true 16 ms.
    if (ago < -wrap / 2) ago += wrap;
    if (ago > wrap / 2) ago -= wrap;
    // The server's time is whole milliseconds, never ahead of ours.
    if (ago < -1 || ago > 10000) return std::nullopt;
    return std::max(ago - 0.5, 0.0) / 1000.0;
}

}  // namespace platform
