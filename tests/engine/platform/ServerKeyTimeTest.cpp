// Key events under X take the X server's own time of the key: the moment it
// happened, however late the loop reads it.
#include "platform/ServerKeyTime.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <SDL_syswm.h>  // last: it brings X's macros

using platform::monotonicMs;
using platform::serverTimeAge;

TEST(ServerKeyTime, AgeOfAServerTimeOnThisClock) {
    constexpr double wrap = 4294967296.0;
    struct Case {
        const char* what;
        uint32_t server;
        double now;
        std::optional<double> ageMs;
    };
    const std::vector<Case> cases = {
        {"within its own millisecond", 1000, 1000.3, 0},
        {"10 ms back, from the middle of its millisecond", 1000, 1010.7, 10.2},
        {"across the 32-bit wrap", 4294967292u, wrap + 5.5, 9},
        {"a whole millisecond ahead is read as now", 1000, 999.5, 0},
        {"ahead of now: another clock", 1005, 1000, std::nullopt},
        {"more than 10 s back: another clock", 1000, 11000.7, std::nullopt},
        {"far from now: another clock", 5, 1e9, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<double> age = serverTimeAge(c.server, c.now);
        ASSERT_EQ(age.has_value(), c.ageMs.has_value()) << c.what;
        if (age) {
            EXPECT_NEAR(*age * 1000, *c.ageMs, 1e-6) << c.what;
        }
    }
}

namespace {

constexpr int kKeyPress = KeyPress, kKeyRelease = KeyRelease;

// What SDL's X driver queues for one X event: the raw event first.
void pushRaw(int xType, uint32_t serverMs) {
    SDL_SysWMmsg msg{};
    SDL_VERSION(&msg.version);
    msg.subsystem = SDL_SYSWM_X11;
    msg.msg.x11.event.type = xType;
    msg.msg.x11.event.xkey.time = serverMs;
    SDL_Event e{};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &msg;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushKey(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    e.key.keysym.sym = SDLK_a;
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushOther() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class WindowKeyTimes : public ::testing::Test {
protected:
    void SetUp() override {
        window = platform::Window::open(64, 64, true);
        ASSERT_TRUE(window);
        // As under X (the window asks for them only there).
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_Event e;
        while (window->nextEvent(e, at)) {
        }
        // The window's clock less the monotonic one, in ms.
        offset = window->now() * 1000 - monotonicMs();
    }
    void TearDown() override { SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE); }

    // A server time `back` ms before now, and the moment it stands for on
    // the window's clock (the middle of its millisecond).
    uint32_t serverTime(double back, double& moment) {
        double ms = std::floor(monotonicMs() - back);
        moment = (ms + 0.5 + offset) / 1000;
        return static_cast<uint32_t>(std::fmod(ms, 4294967296.0));
    }

    // The next event handed out, which must be of `type`.
    double next(Uint32 type) {
        SDL_Event e{};
        double time = -1;
        EXPECT_TRUE(window->nextEvent(e, time));
        EXPECT_EQ(e.type, type);
        return time;
    }

    std::unique_ptr<platform::Window> window;
    double offset = 0, at = 0;
};

}  // namespace

TEST_F(WindowKeyTimes, KeysTakeTheServerTimeOfTheRawEventJustAheadOfThem) {
    double down = 0, up = 0;
    pushRaw(kKeyPress, serverTime(30, down));
    pushKey(true);
    pushRaw(kKeyRelease, serverTime(12, up));
    pushKey(false);
    EXPECT_NEAR(next(SDL_KEYDOWN), down, 1e-3);  // the raw events themselves are not handed out
    EXPECT_NEAR(next(SDL_KEYUP), up, 1e-3);
    SDL_Event e;
    EXPECT_FALSE(window->nextEvent(e, at));
}

TEST_F(WindowKeyTimes, KeysWithoutAFittingServerTimeAreStampedOnArrival) {
    struct Case {
        const char* what;
        void (*push)(uint32_t fresh, uint32_t otherClock);
    };
    const std::vector<Case> cases = {
        {"no raw event", [](uint32_t, uint32_t) { pushKey(true); }},
        {"another event between",
         [](uint32_t fresh, uint32_t) {
             pushRaw(kKeyPress, fresh);
             pushOther();
             pushKey(true);
         }},
        {"a release's time before a press",
         [](uint32_t fresh, uint32_t) {
             pushRaw(kKeyRelease, fresh);
             pushKey(true);
         }},
        {"a raw event that is not a key's",
         [](uint32_t fresh, uint32_t) {
             pushRaw(ButtonPress, fresh);
             pushKey(true);
         }},
        {"a server on another clock",
         [](uint32_t, uint32_t otherClock) {
             pushRaw(kKeyPress, otherClock);
             pushKey(true);
         }},
    };
    for (const Case& c : cases) {
        double unused = 0;
        uint32_t fresh = serverTime(40, unused);
        uint32_t otherClock = fresh + 3600 * 1000;  // an hour ahead
        double before = window->now();
        c.push(fresh, otherClock);
        SDL_Event e{};
        double time = -1;
        while (window->nextEvent(e, time) && e.type != SDL_KEYDOWN) {
        }
        ASSERT_EQ(e.type, SDL_KEYDOWN) << c.what;
        EXPECT_GE(time, before - 0.002) << c.what;
        EXPECT_LE(time, window->now()) << c.what;
    }
}

TEST_F(WindowKeyTimes, ARawEventLeftAtTheEndOfAReadIsDropped) {
    double unused = 0;
    pushRaw(kKeyPress, serverTime(40, unused));
    SDL_Event e{};
    EXPECT_FALSE(window->nextEvent(e, at));  // read, nothing handed out
    double before = window->now();
    pushKey(true);
    EXPECT_GE(next(SDL_KEYDOWN), before - 0.002);
}
