/*
 * Drives timers through the frame hook that the engine itself uses: step() calls the post-update
 * hook with a chosen dt, and the tests then read the timer, the handler's log and the shared
 * manager. That manager is global, so the fixture clears it before and after a test to keep timers
 * from leaking into the next one. The last test reaches the same timer by class name, with Dynamic
 * arguments.
 */
#include "core/Reflect.h"
#include "flixel/util/FlxTimer.h"
#include "flixel/util/FlxTimerManager.h"
#include "host/FrameHooks.h"

#include <gtest/gtest.h>

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { FlxTimer::globalManager()->clear(); }
    void TearDown() override { FlxTimer::globalManager()->clear(); }
    static void step(double dt, int times = 1) {
        for (int i = 0; i < times; ++i) FrameHooks::runPostUpdate(dt);
    }
};

}  // namespace

TEST_F(TimerTest, CountsLoopsDownAndLeavesTheManagerAfterTheLast) {
    auto t = make<FlxTimer>();
    std::vector<int> loopsLeft;
    std::vector<bool> managedInHandler;
    t->start(
        0.5,
        [&](Ref<FlxTimer> timer) {
            loopsLeft.push_back(timer->loopsLeft());
            // On the last loop the manager is already null here, so a timer leaves its manager
            // before its handler runs.
            managedInHandler.push_back(timer->manager != nullptr);
        },
        3);
    // Seven steps make 1.75 s, so the 0.5 s period ends on steps 2, 4 and 6, and step 7 shows that
    // nothing fires after the third loop.
    step(0.25, 7);
    EXPECT_EQ(loopsLeft, std::vector<int>({2, 1, 0}));
    EXPECT_EQ(managedInHandler, std::vector<bool>({true, true, false}));
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(t->elapsedLoops(), 3);
    EXPECT_EQ(FlxTimer::globalManager()->count(), 0);
}

TEST_F(TimerTest, FiresOnTheFirstStepThatReachesThePeriod) {
    auto t = make<FlxTimer>();
    int fired = 0;
    t->start(0.1, [&](Ref<FlxTimer>) { ++fired; });
    // Five steps reach about 0.083 s, short of 0.1; the sixth brings the sum to the period.
    step(1.0 / 60, 5);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(t->timeLeft(), 0.1 - 5.0 / 60, 1e-12);
    EXPECT_NEAR(t->progress(), 5.0 / 6, 1e-9);
    step(1.0 / 60);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, SeveralLoopsInOneStepRunTheHandlerOnce) {
    auto t = make<FlxTimer>();
    std::vector<int> loopsLeft;
    t->start(
        0.1, [&](Ref<FlxTimer> timer) { loopsLeft.push_back(timer->loopsLeft()); }, 5);
    // 0.35 s holds three periods of 0.1 with 0.05 left over, so the count drops from 5 to 2 in a
    // single handler call.
    step(0.35);
    EXPECT_EQ(loopsLeft, std::vector<int>({2}));
    EXPECT_NEAR(t->elapsedTime(), 0.05, 1e-9);
    // Ten seconds would hold far more periods than the two loops left; the count stops at 0.
    step(10.0);
    EXPECT_EQ(loopsLeft, std::vector<int>({2, 0}));
    EXPECT_TRUE(t->finished);
}

TEST_F(TimerTest, EndlessTimersCountBelowZeroAndZeroPeriodsDoNotHang) {
    struct Case {
        double time;
        int loops;
        double dt;
        std::vector<int> expected;  // loopsLeft per handler call over four steps
    };
    // Zero loops means endless, counting -1, -2 and on. A zero period completes one loop per step.
    const Case cases[] = {
        {0.5, 0, 0.5, {-1, -2, -3, -4}},
        {0, 0, 0.016, {-1, -2, -3, -4}},
        {0, 2, 0.016, {1, 0}},
        {-0.5, -2, 0.5, {1, 0}},  // absolute values
        {1e-12, 0, 1.0, {}},      // a huge loop count in one step stays bounded
    };
    for (const auto& c : cases) {
        // The handler refers to this pass's seen, so an endless timer from the pass before must
        // not be stepped again.
        FlxTimer::globalManager()->clear();
        auto t = make<FlxTimer>();
        std::vector<int> seen;
        t->start(
            c.time, [&](Ref<FlxTimer> timer) { seen.push_back(timer->loopsLeft()); }, c.loops);
        step(c.dt, 4);
        // A second holds about 1e12 such periods, more than a 32-bit int can count, so only the
        // number of calls and a rough bound are checked.
        if (c.time == 1e-12) {
            EXPECT_EQ(seen.size(), 4u);
            EXPECT_LT(seen.back(), -1000000);
        } else {
            EXPECT_EQ(seen, c.expected) << "time " << c.time << " loops " << c.loops;
        }
    }
}

TEST_F(TimerTest, CancelPauseAndResetFromTheHandler) {
    auto cancelled = make<FlxTimer>();
    auto paused = make<FlxTimer>();
    auto chain = make<FlxTimer>();
    int cancelledFired = 0, pausedFired = 0, chainFired = 0;
    cancelled->start(0.5, [&](Ref<FlxTimer>) { ++cancelledFired; });
    paused->start(0.5, [&](Ref<FlxTimer>) { ++pausedFired; });
    chain->start(0.3, [&](Ref<FlxTimer> t) {
        if (++chainFired < 3) t->reset();
    });
    step(0.25);
    cancelled->cancel();
    paused->active = false;
    step(0.3, 4);
    EXPECT_EQ(cancelledFired, 0);
    EXPECT_TRUE(cancelled->finished);
    EXPECT_EQ(pausedFired, 0);
    paused->active = true;
    // The 0.25 s from before the pause still counts, so another 0.25 s completes the half second.
    step(0.25);
    EXPECT_EQ(pausedFired, 1);
    EXPECT_EQ(chainFired, 3);
    EXPECT_EQ(FlxTimer::globalManager()->count(), 0);
}

TEST_F(TimerTest, StateSwitchDropsTimersWithoutHandlers) {
    auto t = make<FlxTimer>();
    int fired = 0;
    t->start(0.5, [&](Ref<FlxTimer>) { ++fired; });
    FrameHooks::runStateSwitch();
    step(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(t->onComplete);
}

TEST_F(TimerTest, ScriptsStartTimersByName) {
    const ClassInfo* cls = Classes::find("flixel.util.FlxTimer");
    ASSERT_NE(cls, nullptr);
    Dynamic timer = cls->create({});
    int fired = 0;
    Dynamic handler = makeFunction([&](const Args& a) {
        // Compared before fired goes up: 1 on the first call, 0 on the second.
        EXPECT_EQ(a[0].get("loopsLeft").asInt(), 1 - fired);
        ++fired;
        return Dynamic();
    });
    timer.get("start")({0.5, handler, 2});
    step(0.5, 3);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(timer.get("finished").asBool());
    // start() with no arguments: one second, once.
    Dynamic plain = cls->create({});
    plain.get("start")({});
    step(0.5);
    EXPECT_FALSE(plain.get("finished").asBool());
    step(0.5);
    EXPECT_TRUE(plain.get("finished").asBool());
}
