// The real-time loop over a host on a virtual clock: update and draw rates,
// events handed on with how long ago they happened, focus, and the end.
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"
#include "core/Function.h"
#include "platform/InputInjector.h"
#include "platform/VirtualHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Counts the updates and focus losses that reach the state, which shows from outside how often the
// loop really stepped.
class CountingState : public FlxState {
public:
    int updates = 0, focusLost = 0;
    void update(double e) override {
        FlxState::update(e);
        ++updates;
    }
    void onFocusLost() override { ++focusLost; }
};

// Sets up a game around a state the test can still inspect, and undoes the global changes when it
// goes out of scope. It must outlive the run, since FlxG::game refers to its game.
struct Loop {
    Ref<CountingState> state;
    Ref<FlxGame> game;
    explicit Loop(int rate, Ref<CountingState> s = make<CountingState>()) : state(std::move(s)) {
        // The factory captures its own reference rather than this, and hands the game the very
        // state the test reads its counts from.
        Ref<CountingState> st = state;
        game = make<FlxGame>(
            1280, 720, [st] { return Ref<FlxState>(st); }, 1, rate, rate);
        FlxG::game = game;
    }
    ~Loop() {
        // FlxG outlives each test, so the game, the state and both rates are put back; otherwise a
        // 240 rate would carry over into the next test.
        state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        FlxG::set_updateFramerate(60);
        FlxG::set_drawFramerate(60);
    }
};

// The clock when the listener ran and the lag the event reported. at - lag gives back the moment
// the key was pressed.
struct Seen {
    double at, lag;
};

}  // namespace

TEST(FlxGameLoop, RunsFixedStepsAtTheUpdateRateUntilTheHostCloses) {
    for (int rate : {60, 240}) {
        SCOPED_TRACE(rate);
        Loop loop(rate);
        VirtualHost host;
        host.quitAt(2.0);
        loop.game->run(host);
        // 2 seconds give 120 updates at 60 and 480 at 240. The margin of 2 covers the steps at the
        // start and the end.
        EXPECT_NEAR(loop.state->updates, 2 * rate, 2);
        EXPECT_NEAR(host.presented, 2 * rate, 2);
        // The step stays exactly 1 / rate and is not measured from the clock.
        EXPECT_DOUBLE_EQ(FlxG::elapsed, 1.0 / rate);
    }
}

TEST(FlxGameLoop, KeyEventsCarryHowLongAgoTheyHappened) {
    std::vector<Seen> seen;
    // One listener serves both rounds, but each round has its own host, so it reads the clock
    // through a pointer that is set again before each run.
    VirtualHost* current = nullptr;
    Dynamic listener = makeFunction(
        [&](const Args& a) {
            seen.push_back({current->now(), a[0].asRef<KeyboardEvent>()->lag});
            return Dynamic();
        },
        "seen");
    KeyboardEvent::keyTarget().addEventListener(KeyboardEvent::KEY_DOWN, listener);
    const double moments[] = {0.1003, 0.2500, 0.4172};
    for (bool wake : {false, true}) {
        SCOPED_TRACE(wake ? "waking on events" : "sleeping to the deadline");
        Loop loop(60);
        VirtualHost host;
        current = &host;
        host.wakeOnEvent = wake;
        for (double t : moments) {
            host.at(t, InputInjector::keyEvent(FlxKey::A, true));
            // The release is sent too, so that the next press of the same key is a new one. Only
            // KEY_DOWN is listened for, so three entries are expected.
            host.at(t + 0.01, InputInjector::keyEvent(FlxKey::A, false));
        }
        host.quitAt(0.6);
        seen.clear();
        loop.game->run(host);
        ASSERT_EQ(seen.size(), 3u);
        for (size_t i = 0; i < seen.size(); ++i) {
            // Holds in both modes: however late the event is delivered, its lag must make up for
            // exactly that delay.
            EXPECT_NEAR(seen[i].at - seen[i].lag, moments[i], 1e-9);
            if (wake) {
                EXPECT_DOUBLE_EQ(seen[i].lag, 0);
            } else {
                EXPECT_LT(seen[i].lag, 1.0 / 60 + 1e-9);
            }
        }
        if (!wake) {
            // 0.1003 lies just after the frame at 6/60 = 0.1, so the press waits for the one at
            // 7/60, about 0.0164 seconds later.
            EXPECT_GT(seen[0].lag, 0.01);  // delivered on the next frame's turn
        }
    }
    // The key target is shared, and the listener refers to local variables of this test, so it
    // must not stay registered after they are gone.
    KeyboardEvent::keyTarget().removeEventListener(KeyboardEvent::KEY_DOWN, listener);
}

// With realTimeBusy, updates that take 25 ms of real time take it on the
// host's clock too: half a second holds about 20 of them (not 30), and a
// press that comes during one keeps its own moment.
TEST(FlxGameLoop, BusyUpdatesTakeRealTimeOnAHostThatCountsIt) {
    class SlowState : public CountingState {
    public:
        void update(double e) override {
            CountingState::update(e);
            // Sleeps in real time, which the virtual host counts only when realTimeBusy is set.
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    };
    std::vector<Seen> seen;
    VirtualHost* current = nullptr;
    Dynamic listener = makeFunction(
        [&](const Args& a) {
            seen.push_back({current->now(), a[0].asRef<KeyboardEvent>()->lag});
            return Dynamic();
        },
        "seen");
    KeyboardEvent::keyTarget().addEventListener(KeyboardEvent::KEY_DOWN, listener);
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "real time counted" : "virtual time only");
        Loop loop(60, make<SlowState>());
        VirtualHost host;
        current = &host;
        host.realTimeBusy = busy;
        host.at(0.2, InputInjector::keyEvent(FlxKey::A, true));
        host.quitAt(0.5);
        seen.clear();
        loop.game->run(host);
        if (busy) {
            // 0.5 / 0.025 gives 20 updates, plus one at the edge. There is no lower bound because
            // a sleep may last longer than asked.
            EXPECT_LE(loop.state->updates, 21);
        } else {
            // The sleeps do not count here, so 0.5 seconds at 60 gives the full 30.
            EXPECT_NEAR(loop.state->updates, 30, 1);
        }
        ASSERT_EQ(seen.size(), 1u);
        // The listener's own look at the clock comes a little after the lag was taken.
        EXPECT_NEAR(seen[0].at - seen[0].lag, 0.2, busy ? 1e-3 : 1e-9);
        EXPECT_GT(seen[0].lag, 0);
    }
    KeyboardEvent::keyTarget().removeEventListener(KeyboardEvent::KEY_DOWN, listener);
}

TEST(FlxGameLoop, LosingFocusReachesTheStateAndPausesUpdates) {
    Loop loop(60);
    VirtualHost host;
    // Zeroed first because only the type and the window event code are filled in; the gained event
    // copies it and changes just the code.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    host.at(1.0, lost);
    host.at(2.0, gained);
    host.quitAt(3.0);
    loop.game->run(host);
    EXPECT_EQ(loop.state->focusLost, 1);
    EXPECT_TRUE(loop.game->focused);
    // The run lasts 3 seconds, and those from 0 to 1 and from 2 to 3 have focus: 2 * 60 = 120.
    EXPECT_NEAR(loop.state->updates, 120, 2);  // the unfocused second has none
}
