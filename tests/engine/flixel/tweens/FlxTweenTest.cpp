/*
 * Drives tweens through a hand-fed clock and checks the values, callbacks and manager counts they
 * produce. Tweens are made with the static calls of FlxTween, which put them under one global
 * manager; the post-update frame hook then advances that manager by a chosen time. Targets are
 * mostly small reflected objects whose fields the tweens find by name. Because the manager is
 * shared by the whole process, the fixture empties it around each test. The step sizes are mostly
 * fractions that doubles hold exactly, so values can be compared closely.
 */
#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/NumTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "host/FrameHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A tween target with plain fields, an integer, a property with a setter and a nested object.
// speedWrites goes up only in set_speed, so a tween that wrote the speed member directly would
// leave it at 0 and be noticed.
class Mover : public Object {
    REFLECT_CLASS_DECL(Mover)
public:
    double x = 0, y = 0;
    int count = 0;
    double speed = 1;
    int speedWrites = 0;
    // Starts at 1 and not 0, so a tween to 3 covers a range of 2 and the tests can tell a start
    // value that was read from one assumed to be zero.
    Ref<FlxPoint> scale = newPoint(1, 1);
    double set_speed(double v) {
        ++speedWrites;
        return speed = v;
    }
};

// Builds the record of goals or options that a tween call takes; a key is a member name or a
// dotted path such as scale.x.
Ref<Anon> rec(std::initializer_list<std::pair<std::string, Dynamic>> f) { return make<Anon>(f); }

// Clears the global manager on both sides of a test, so a tween left running by one test cannot
// move or call back in the next.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { FlxTween::globalManager()->clear(); }
    void TearDown() override { FlxTween::globalManager()->clear(); }
    // dt is the length of one step and not the total: step(0.25, 3) advances the clock by 0.75 s
    // in three updates.
    static void step(double dt, int times = 1) {
        for (int i = 0; i < times; ++i) FrameHooks::runPostUpdate(dt);
    }
};

}  // namespace

REFLECT_CLASS(Mover, Object, "test.Mover") {
    c.field("x", &Mover::x);
    c.field("y", &Mover::y);
    c.field("count", &Mover::count);
    // Registered with a setter, so a write by name runs set_speed; the other members here are
    // bound straight to their storage.
    c.prop("speed", &Mover::speed, &Mover::set_speed);
    c.field("scale", &Mover::scale);
}

TEST_F(TweenTest, MovesNamedAndNestedFieldsThroughSettersAndCompletesOnce) {
    auto m = make<Mover>();
    int completions = 0;
    Ref<FlxTween> seen;
    TweenOptions o;
    o.ease = &FlxEase::quadOut;
    o.onComplete = [&](Ref<FlxTween> t) {
        ++completions;
        seen = t;
    };
    auto t = FlxTween::tween(m, rec({{"x", 100}, {"scale.x", 3}, {"speed", 5}}), 1.0, o);
    step(0.25);
    // The ease bends the elapsed fraction and the result scales the range from start to goal. For
    // scale.x that range is 3 - 1, hence 1 + 2 times the eased fraction.
    EXPECT_DOUBLE_EQ(m->x, 100 * FlxEase::quadOut(0.25));
    EXPECT_DOUBLE_EQ(m->scale->x, 1 + 2 * FlxEase::quadOut(0.25));
    // One write for one step: creating the tween does not touch the property. After three more
    // steps the count is 4, so the final step writes once too.
    EXPECT_EQ(m->speedWrites, 1);
    EXPECT_DOUBLE_EQ(t->get_percent(), 0.25);
    step(0.25, 3);
    EXPECT_DOUBLE_EQ(m->x, 100);
    EXPECT_DOUBLE_EQ(m->scale->x, 3);
    EXPECT_DOUBLE_EQ(m->speed, 5);
    EXPECT_EQ(m->speedWrites, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seen, t);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(FlxTween::globalManager()->count(), 0);
    // A further step after the end shows that the finished tween is gone from the manager and
    // cannot complete twice.
    step(0.25);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndsOnTheStepThatReachesTheDurationDespiteRounding) {
    auto m = make<Mover>();
    auto t = FlxTween::tween(m, rec({{"x", 10}}), 0.1);
    // Five steps make about 0.083 s, short of 0.1. The sixth should reach 0.1 exactly, but
    // repeated addition of 1/60 can fall a hair below it; the tween must still end there and land
    // on the goal, not need a seventh step.
    step(1.0 / 60, 5);
    EXPECT_FALSE(t->finished);
    step(1.0 / 60);
    EXPECT_TRUE(t->finished);
    EXPECT_DOUBLE_EQ(m->x, 10);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayHasPassed) {
    auto m = make<Mover>();
    int starts = 0;
    TweenOptions o;
    o.startDelay = 0.5;
    o.onStart = [&](Ref<FlxTween>) { ++starts; };
    FlxTween::tween(m, rec({{"x", 100}}), 1.0, o);
    step(0.25);
    m->x = 50;  // moved while the tween waits
    // This step uses up the 0.5 s delay. The tween starts here and takes 50 as its start value,
    // but does not move x yet. Half of the run then covers half of the remaining 50, which gives
    // 75.
    step(0.25);
    EXPECT_EQ(starts, 1);
    EXPECT_DOUBLE_EQ(m->x, 50);
    step(0.5);
    EXPECT_DOUBLE_EQ(m->x, 75);
    step(0.5);
    EXPECT_DOUBLE_EQ(m->x, 100);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, TypesDecideWhatHappensAfterARun) {
    struct Case {
        // An int and not a single enumerator, because types are flags that can be combined, as in
        // LOOPING with BACKWARD.
        int type;
        double loopDelay;
        std::vector<double> xAfterEachQuarter;  // x after each 0.25 s step of a 1 s tween 0 -> 100
        int completions;
        bool stillManaged;
    };
    // ONESHOT and PERSIST move alike and differ only in whether the manager keeps them. With a
    // loop delay of 0.5, the step after reaching 100 still shows 100, the next one ends the delay
    // and goes back to 0, and the one after gives 25. PINGPONG counts a completion at each end: at
    // 100 on the fourth step and at 0 on the eighth.
    const Case cases[] = {
        {FlxTween::ONESHOT, 0, {25, 50, 75, 100, 100, 100}, 1, false},
        {FlxTween::PERSIST, 0, {25, 50, 75, 100, 100, 100}, 1, true},
        {FlxTween::LOOPING, 0, {25, 50, 75, 100, 25, 50}, 1, true},
        {FlxTween::LOOPING, 0.5, {25, 50, 75, 100, 100, 0, 25}, 1, true},
        {FlxTween::PINGPONG, 0, {25, 50, 75, 100, 75, 50, 25, 0, 25}, 2, true},
        {FlxTween::BACKWARD, 0, {75, 50, 25, 0, 0}, 1, false},
        {FlxTween::LOOPING | FlxTween::BACKWARD, 0, {75, 50, 25, 0, 75}, 1, true},
    };
    for (const auto& c : cases) {
        // Looping tweens of the previous case are still managed, and their callback refers to a
        // counter that has gone out of scope, so they have to be dropped before the next step.
        FlxTween::globalManager()->clear();
        auto m = make<Mover>();
        int completions = 0;
        TweenOptions o;
        o.type = c.type;
        o.loopDelay = c.loopDelay;
        o.onComplete = [&](Ref<FlxTween>) { ++completions; };
        auto t = FlxTween::tween(m, rec({{"x", 100}}), 1.0, o);
        for (size_t i = 0; i < c.xAfterEachQuarter.size(); ++i) {
            step(0.25);
            EXPECT_DOUBLE_EQ(m->x, c.xAfterEachQuarter[i]) << "type " << c.type << " step " << i;
        }
        EXPECT_EQ(completions, c.completions) << "type " << c.type;
        // A tween that has left the manager has a null manager pointer, which is how the test
        // tells a kept tween from a removed one.
        EXPECT_EQ(t->manager != nullptr, c.stillManaged) << "type " << c.type;
    }
}

TEST_F(TweenTest, PersistTweenRestartsFromCurrentValues) {
    auto m = make<Mover>();
    TweenOptions o;
    o.type = FlxTween::PERSIST;
    auto t = FlxTween::tween(m, rec({{"x", 100}}), 1.0, o);
    step(1.0);
    EXPECT_FALSE(t->active);
    m->x = 60;
    // Starting again reads x afresh: from 60 to the old goal of 100 is 40, so half a run ends at
    // 80. Reusing the first start value of 0 would give 50.
    t->start();
    step(0.5);
    EXPECT_DOUBLE_EQ(m->x, 80);
}

TEST_F(TweenTest, CancelAndPause) {
    auto m = make<Mover>();
    int completions = 0;
    TweenOptions o;
    o.onComplete = [&](Ref<FlxTween>) { ++completions; };
    auto cancelled = FlxTween::tween(m, rec({{"x", 100}}), 1.0, o);
    auto paused = FlxTween::tween(m, rec({{"y", 100}}), 1.0, o);
    step(0.5);
    // Cancelling leaves x where it was, at 50: it neither jumps to the goal nor calls onComplete.
    // Both tweens share one counter, so the final count of 1 belongs to the paused tween alone.
    cancelled->cancel();
    paused->active = false;
    // A full second passes, enough to finish either tween. The paused one must not save up that
    // time: once active again, a quarter second takes y from 50 to just 75.
    step(0.25, 4);
    EXPECT_DOUBLE_EQ(m->x, 50);
    EXPECT_DOUBLE_EQ(m->y, 50);
    paused->active = true;
    step(0.25);
    EXPECT_DOUBLE_EQ(m->y, 75);
    step(0.25, 4);
    EXPECT_DOUBLE_EQ(m->x, 50);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksMayCancelAndStartTweens) {
    auto m = make<Mover>();
    // Added before the tween that cancels it, so it has already moved in the shared step: a
    // quarter of its 2 s, which leaves y at 25.
    Ref<VarTween> other = FlxTween::tween(m, rec({{"y", 100}}), 2.0);
    Ref<VarTween> chained;
    TweenOptions o;
    o.onComplete = [&](Ref<FlxTween>) {
        other->cancel();
        // Created in the middle of a manager step. It does not move in that step, so x still reads
        // 100 afterwards, and it then runs from 100 towards 0.
        chained = FlxTween::tween(m, rec({{"x", 0}}), 1.0);
    };
    FlxTween::tween(m, rec({{"x", 100}}), 0.5, o);
    step(0.5);
    EXPECT_DOUBLE_EQ(m->x, 100);
    EXPECT_DOUBLE_EQ(m->y, 25);
    ASSERT_TRUE(chained);
    step(0.5);
    EXPECT_DOUBLE_EQ(m->x, 50);
    EXPECT_DOUBLE_EQ(m->y, 25);
    EXPECT_EQ(FlxTween::globalManager()->count(), 1);
}

TEST_F(TweenTest, StateSwitchDropsTweensWithoutCallbacks) {
    auto m = make<Mover>();
    int completions = 0;
    TweenOptions o;
    o.onComplete = [&](Ref<FlxTween>) { ++completions; };
    auto t = FlxTween::tween(m, rec({{"x", 100}}), 0.5, o);
    step(0.25);
    // The tween is halfway when the state switches. The long step that follows would finish it if
    // it were still managed, so x staying at 50 shows that it was dropped where it stood.
    FrameHooks::runStateSwitch();
    step(1.0);
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(m->x, 50);
    EXPECT_FALSE(t->active);
}

TEST_F(TweenTest, BadPathsAreSkippedAndTheRestStillMoves) {
    std::vector<std::string> lines;
    // The sink refers to a local vector, so the former sink is put back before the test ends.
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto m = make<Mover>();
    bool done = false;
    TweenOptions o;
    o.onComplete = [&](Ref<FlxTween>) { done = true; };
    // Mixes one good member with a missing name, a path that breaks before its last part and a
    // goal that is not a number. The tween must still move x and complete.
    FlxTween::tween(m, rec({{"nothing", 5}, {"scale.z.w", 1}, {"x", 10}, {"y", "far"}}), 1.0, o);
    FlxTween::tween(Dynamic(), rec({{"x", 10}}), 1.0);
    step(1.0);
    setTraceSink(old);
    EXPECT_DOUBLE_EQ(m->x, 10);
    EXPECT_DOUBLE_EQ(m->y, 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(TweenTest, TargetStaysAliveWhileTweened) {
    auto m = make<Mover>();
    // Used to look at the object after the test gives up its own reference. It is valid only while
    // the tween holds the target, so it is not read after the last step.
    Mover* raw = m.get();
    FlxTween::tween(m, rec({{"x", 10}}), 1.0);
    m = nullptr;
    step(0.5);
    EXPECT_DOUBLE_EQ(raw->x, 5);
    step(0.5);  // done: the tween lets it go
}

TEST_F(TweenTest, NumColorAndCancelTweensOf) {
    std::vector<double> seen;
    FlxTween::num(10, 20, 1.0, {}, [&](double v) { seen.push_back(v); });
    auto notSprite = make<Mover>();
    // The target is not a sprite, so there is nothing to colour; the tween still runs and keeps
    // the mixed colour in its own color member.
    auto col = FlxTween::color(notSprite, 1.0, 0xFF000000u, 0x00FF8040u);
    auto m = make<Mover>();
    FlxTween::tween(m, rec({{"x", 100}, {"y", 100}}), 1.0);
    FlxTween::tween(m->scale, rec({{"x", 5}}), 1.0);
    step(0.5);
    EXPECT_EQ(seen, std::vector<double>({15}));
    EXPECT_EQ(col->color.value, FlxColor::interpolate(0xFF000000u, 0x00FF8040u, 0.5).value);
    // That tween was created on m->scale with the name x, so the path has to be followed from m to
    // find it. Four tweens become three; the call without names then removes the one on m itself,
    // leaving the number and colour tweens.
    FlxTween::cancelTweensOf(m.get(), {"scale.x"});
    EXPECT_EQ(FlxTween::globalManager()->count(), 3);
    FlxTween::cancelTweensOf(m.get());
    EXPECT_EQ(FlxTween::globalManager()->count(), 2);
    step(0.5);
    EXPECT_DOUBLE_EQ(m->x, 50);
    EXPECT_DOUBLE_EQ(m->scale->x, 3);
    EXPECT_TRUE(col->finished);
    EXPECT_EQ(seen.back(), 20);
}

TEST_F(TweenTest, ScriptsReachTweensByName) {
    const ClassInfo* tweenCls = Classes::find("flixel.tweens.FlxTween");
    const ClassInfo* easeCls = Classes::find("flixel.tweens.FlxEase");
    const ClassInfo* typeCls = Classes::find("flixel.tweens.FlxTweenType");
    ASSERT_TRUE(tweenCls && easeCls && typeCls);
    auto m = make<Mover>();
    int completions = 0;
    Dynamic onComplete = makeFunction([&](const Args& a) {
        // The flag is already set when the callback runs, even though a PINGPONG tween goes on
        // with its way back.
        EXPECT_TRUE(a[0].get("finished").asBool());
        ++completions;
        return Dynamic();
    });
    auto options = rec(
        {{"ease", easeCls->getStatic("quadIn")}, {"type", typeCls->getStatic("PINGPONG")}, {"onComplete", onComplete}});
    Dynamic t = tweenCls->getStatic("tween")({Dynamic(m), Dynamic(rec({{"x", 100}})), 2.0, Dynamic(options)});
    ASSERT_TRUE(t.isObject());
    step(1.0);
    // quadIn squares the fraction, so halfway in time is 0.25 of the way, while percent reports
    // the plain 0.5. Halfway back x is 75: the eased 0.25 is taken off the far end, so the ease is
    // applied before the direction is reversed.
    EXPECT_DOUBLE_EQ(m->x, 25);
    EXPECT_DOUBLE_EQ(t.get("percent").asFloat(), 0.5);
    step(1.0);
    step(1.0);
    EXPECT_DOUBLE_EQ(m->x, 75);
    EXPECT_EQ(completions, 1);
    t.set("active", false);
    step(1.0);
    EXPECT_DOUBLE_EQ(m->x, 75);
    t.get("cancel")({});
    EXPECT_EQ(FlxTween::globalManager()->count(), 0);
    // A tween with only a target and values: one second, linear.
    auto n = make<Mover>();
    tweenCls->getStatic("tween")({Dynamic(n), Dynamic(rec({{"x", 8}}))});
    step(0.5);
    EXPECT_DOUBLE_EQ(n->x, 4);
}

TEST_F(TweenTest, ColorTweenSetsASpritesColourAndAlpha) {
    auto s = make<FlxSprite>();
    // Fades opaque red into fully transparent blue. A sprite keeps the two parts separately: the
    // low 24 bits go to color, and the alpha byte divided by 255 goes to alpha. The checks mask
    // the colour for that reason.
    FlxTween::color(s, 1.0, 0xFFFF0000u, 0x000000FFu);
    step(0.5);
    FlxColor mid = FlxColor::interpolate(0xFFFF0000u, 0x000000FFu, 0.5);
    EXPECT_EQ(s->color.value & 0xFFFFFFu, mid.value & 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(s->alpha, mid.alpha() / 255.0);
    step(0.5);
    EXPECT_EQ(s->color.value & 0xFFFFFFu, 0x0000FFu);
    EXPECT_DOUBLE_EQ(s->alpha, 0);
}

// Many tweens ending and cancelled from callbacks while the manager steps:
// the count follows, the rest keep moving in the order they were added (also
// after the emptied slots are closed), a tween added during a step first
// moves on the next one, and a clear from a callback ends the step.
TEST_F(TweenTest, ManyTweensEndingAndCancelledWhileStepping) {
    auto manager = FlxTween::globalManager();
    std::vector<int> order;
    std::vector<Ref<FlxTween>> all;
    for (int i = 0; i < 100; ++i) {
        TweenOptions o;
        // i is captured by value since the loop changes it, while order is shared by all hundred
        // callbacks and so records the order in which the manager visits them.
        o.onUpdate = [&order, i](Ref<FlxTween>) { order.push_back(i); };
        // Every third one ends after its first step; its callback cancels the next one.
        if (i % 3 == 0)
            o.onComplete = [&all, i](Ref<FlxTween>) {
                // The vector is read when the callback runs, by which time it is full. The bound
                // is needed for i = 99, which also ends after one step and has no successor.
                if (i + 1 < 100) all[static_cast<size_t>(i + 1)]->cancel();
            };
        all.push_back(FlxTween::num(0, 1, i % 3 == 0 ? 0.1 : 10, o));
    }
    step(0.1);
    // The cancelled ones come after their canceller, so they did not move.
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
        if (i % 3 != 1) expected.push_back(i);
    EXPECT_EQ(order, expected);
    // Of 100 tweens, 34 ended (0, 3, up to 99) and 33 were cancelled (1, 4, up to 97), which
    // leaves 33.
    EXPECT_EQ(manager->count(), 33);
    order.clear();
    step(0.1);
    expected.clear();
    for (int i = 0; i < 100; ++i)
        if (i % 3 == 2) expected.push_back(i);
    EXPECT_EQ(order, expected);
    // The list itself has shrunk to the live tweens, with no empty slots, and the first survivor,
    // number 2, is at its front.
    ASSERT_EQ(manager->list().size(), 33u);
    EXPECT_EQ(manager->list().front(), all[2]);

    // Added during a step: moves from the next one; cancelling by hand keeps the count.
    order.clear();
    TweenOptions adder;
    adder.onUpdate = [&](Ref<FlxTween>) {
        // Makes the callback add just one tween: the first call brings the size to 101, and later
        // calls return here.
        if (all.size() > 100) return;
        TweenOptions late;
        late.onUpdate = [&order](Ref<FlxTween>) { order.push_back(-1); };
        all.push_back(FlxTween::num(0, 1, 10, late));
    };
    FlxTween::num(0, 1, 10, adder);
    step(0.1);
    EXPECT_EQ(std::count(order.begin(), order.end(), -1), 0);
    step(0.1);
    EXPECT_EQ(std::count(order.begin(), order.end(), -1), 1);
    // The 33 survivors, the adder and the tween it added. The adder is not in the vector, so
    // cancelling every third entry from 2 leaves exactly those last two.
    EXPECT_EQ(manager->count(), 35);
    for (int i = 2; i < 100; i += 3) all[static_cast<size_t>(i)]->cancel();
    EXPECT_EQ(manager->count(), 2);

    // A clear from a callback: nothing after it moves in that step.
    order.clear();
    TweenOptions clearer;
    clearer.onUpdate = [&](Ref<FlxTween>) { manager->clear(); };
    FlxTween::num(0, 1, 10, clearer);
    TweenOptions after;
    after.onUpdate = [&order](Ref<FlxTween>) { order.push_back(1000); };
    FlxTween::num(0, 1, 10, after);
    step(0.1);
    // Counts this one marker and does not ask for an empty list, because the late tween from above
    // sits before the clearer and still records its -1 in this step.
    EXPECT_EQ(std::count(order.begin(), order.end(), 1000), 0);
    EXPECT_EQ(manager->count(), 0);
}

// The one-member form steps exactly as the record form, setters, delay,
// callbacks and cancelTweensOf included.
TEST_F(TweenTest, OneFieldFormMatchesTheRecordForm) {
    auto a = make<Mover>(), b = make<Mover>();
    // Assigned to the member directly, so both write counters are still 0 when the comparison
    // begins.
    a->speed = b->speed = 3;
    std::vector<std::string> events;
    auto opts = [&](const char* who) {
        TweenOptions o;
        o.startDelay = 0.05;
        o.ease = &FlxEase::quadOut;
        o.onStart = [&events, who](const Ref<FlxTween>&) { events.push_back(std::string(who) + " start"); };
        o.onComplete = [&events, who](const Ref<FlxTween>&) { events.push_back(std::string(who) + " done"); };
        return o;
    };
    auto ta = FlxTween::tween(Dynamic(a), Dynamic(rec({{"speed", 0}})), 0.2, opts("a"));
    auto tb = FlxTween::tweenField(Dynamic(b), "speed", 0, 0.2, opts("b"));
    EXPECT_TRUE(tb->isTweenOf(b.get(), "speed"));
    EXPECT_FALSE(tb->isTweenOf(b.get(), "x"));
    // Twenty steps are a third of a second, more than the 0.05 s delay plus the 0.2 s run, so
    // waiting, start, movement and end are all compared. Equal write counts also catch an extra or
    // missing setter call that leaves the value unchanged.
    for (int i = 0; i < 20; ++i) {
        step(1.0 / 60);
        ASSERT_DOUBLE_EQ(a->speed, b->speed) << "step " << i;
        ASSERT_EQ(a->speedWrites, b->speedWrites) << "step " << i;
        ASSERT_EQ(ta->finished, tb->finished) << "step " << i;
    }
    EXPECT_DOUBLE_EQ(b->speed, 0);
    // Both tweens start in the same step and end in the same step, and within a step the one added
    // first calls back first.
    EXPECT_EQ(events, (std::vector<std::string>{"a start", "b start", "a done", "b done"}));

    // A missing member is dropped the same way; cancelTweensOf finds it by name.
    auto c = make<Mover>();
    auto bad = FlxTween::tweenField(Dynamic(c), "nothing", 5, 0.1, TweenOptions{});
    auto good = FlxTween::tweenField(Dynamic(c), "x", 5, 0.1, TweenOptions{});
    step(0.05);
    EXPECT_DOUBLE_EQ(c->x, 2.5);
    // Halfway through, x is 2.5. The next step would pass the end of the run, so an unchanged x
    // proves the cancel found the tween.
    FlxTween::cancelTweensOf(c.get(), {"x"});
    step(0.1);
    EXPECT_DOUBLE_EQ(c->x, 2.5);
    EXPECT_FALSE(bad->isTweenOf(c.get(), "x"));
}
