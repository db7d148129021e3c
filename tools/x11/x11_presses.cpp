// Presses keys through a real X server (XTest) and prints the moment each
// press was sent, on CLOCK_MONOTONIC in nanoseconds: "sent <ns>", one line a
// press, taken once the request is flushed to the server. Presses cycle
// through the given keys, come 30 to 50 ms apart at random (fixed seed: each
// lands at any phase of a frame) and are released 12 ms later. Before the
// first one the pointer moves to the middle of the screen and the input focus
// follows the pointer, so the window under it gets the keys.
//
//   x11_presses [presses] [keys]      (defaults: 300, "aswd")
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

int64_t monoNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleepUntil(int64_t ns) {
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    int presses = argc > 1 ? std::atoi(argv[1]) : 300;
    std::string keys = argc > 2 ? argv[2] : "aswd";
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "x11_presses: cannot open the display\n");
        return 1;
    }
    int ev, err, major, minor;
    if (!XTestQueryExtension(dpy, &ev, &err, &major, &minor)) {
        std::fprintf(stderr, "x11_presses: the X server has no XTest\n");
        return 1;
    }
    std::vector<KeyCode> codes;
    for (char c : keys) {
        char name[2] = {c, 0};
        KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(name));
        if (code == 0) {
            std::fprintf(stderr, "x11_presses: no key for '%c'\n", c);
            return 1;
        }
        codes.push_back(code);
    }
    if (codes.empty() || presses <= 0) return 0;
    Screen* screen = DefaultScreenOfDisplay(dpy);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), WidthOfScreen(screen) / 2, HeightOfScreen(screen) / 2, CurrentTime);
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int64_t> gap(30000000, 50000000);
    int64_t at = monoNs() + 100000000;
    std::vector<int64_t> sent;
    sent.reserve(static_cast<size_t>(presses));
    for (int i = 0; i < presses; ++i) {
        KeyCode code = codes[static_cast<size_t>(i) % codes.size()];
        sleepUntil(at);
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XFlush(dpy);
        sent.push_back(monoNs());
        sleepUntil(at + 12000000);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        XFlush(dpy);
        at += gap(rng);
    }
    XSync(dpy, False);
    XCloseDisplay(dpy);
    for (int64_t t : sent) std::printf("sent %lld\n", static_cast<long long>(t));
    return 0;
}
