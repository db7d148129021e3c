// The callback counter, the road into the play state and the loading screen.
#include "LoadingState.h"
#include "MenuFixture.h"
#include "StageData.h"

#include "core/ClassInfo.h"
#include "core/Function.h"
#include "flixel/FlxSprite.h"

namespace {

// Each add returns the sub-callback to fire. Ids get their running index in front, unfired ones
// are listed in the order they were added, and fired ones in the order they fired, which is why b
// comes before a below.
TEST(MultiCallbackTest, CallsBackOnceWhenTheLastSubCallbackFires) {
    int calls = 0;
    auto counter = make<MultiCallback>([&] { ++calls; });
    Dynamic a = counter->add("introComplete");
    Dynamic b = counter->add("library:shared");
    EXPECT_EQ(counter->length, 2);
    EXPECT_EQ(counter->numRemaining, 2);
    EXPECT_EQ(counter->getUnfired()->items, (std::vector<std::string>{"0:introComplete", "1:library:shared"}));
    b({});
    EXPECT_EQ(calls, 0);
    a({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter->getFired()->items, (std::vector<std::string>{"1:library:shared", "0:introComplete"}));
    EXPECT_TRUE(counter->getUnfired()->empty());
    a({});  // a second firing changes nothing
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter->numRemaining, 0);

    // Same id twice: two sub-callbacks; no id: "untitled". Adding after completion starts over.
    Dynamic c = counter->add("x");
    Dynamic d = counter->add("x");
    Dynamic e = counter->add();
    // The index runs on from the two earlier entries instead of restarting at 0, and it keeps the
    // two "x" entries apart.
    EXPECT_EQ(counter->getUnfired()->items, (std::vector<std::string>{"2:x", "3:x", "4:untitled"}));
    c({});
    d({});
    e({});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(counter->length, counter->numRemaining + counter->fired->length());
}

TEST(MultiCallbackTest, LogsOnlyWithALogId) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so the old sink must be put back before this
    // test returns.
    TraceSink old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto quiet = make<MultiCallback>([] {});
    Dynamic q = quiet->add();
    q({});
    q({});
    EXPECT_TRUE(lines.empty());

    auto loud = make<MultiCallback>([] {}, "Loader");
    Dynamic only = loud->add();
    only({});
    only({});
    setTraceSink(old);
    // One firing of the last sub-callback writes two lines, the count first and then the
    // completion. The third line comes from the repeated call.
    EXPECT_EQ(lines, (std::vector<std::string>{"source/LoadingState:315: Loader: fired 0:untitled, 0 remaining",
                                               "source/LoadingState:315: Loader: all callbacks fired",
                                               "source/LoadingState:315: Loader: already fired 0:untitled"}));

    // A sub-callback that outlives its counter does nothing.
    Dynamic late;
    {
        // The inner block drops the only counter reference held here. FAIL would trip if the late
        // call still reached the counter's callback.
        auto gone = make<MultiCallback>([] { FAIL(); });
        late = gone->add();
    }
    late({});
}

class LoadingTest : public MenuTest {};

TEST_F(LoadingTest, TheRoadSetsTheLevelAndStopsTheMusicWhenAsked) {
    start<MainMenuState>();
    ASSERT_TRUE(FlxG::sound->music);
    FlxG::sound->music->play();
    // The forced directory is lower-cased into the level and used once: it is null after the call,
    // so the second switch below falls back to "shared".
    StageData::forceNextDirectory = "Week1";
    skipWipes();
    LoadingState::loadAndSwitchState(make<StoryMenuState>());
    // The level is set during the call itself, before any tick; the state changes only in the next
    // step.
    EXPECT_EQ(Paths::currentLevel.asString(), "week1");
    EXPECT_TRUE(StageData::forceNextDirectory.isNull());
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    step();
    EXPECT_TRUE(now<StoryMenuState>());

    // Set again because the flags cover just one switch and the entrance after it.
    skipWipes();
    LoadingState::loadAndSwitchState(make<MainMenuState>(), true);
    EXPECT_EQ(Paths::currentLevel.asString(), "shared");
    EXPECT_FALSE(FlxG::sound->music->get_playing());
    step();
    EXPECT_TRUE(now<MainMenuState>());
}

TEST_F(LoadingTest, TheLoadingScreenWaitsForItsIntroThenLeaves) {
    start<MainMenuState>();
    const ClassInfo* cls = Classes::find("LoadingState");
    ASSERT_TRUE(cls);
    // The arguments are the state to go to, whether to stop the music, and the directory. The
    // target is wrapped as its FlxState base.
    Ref<LoadingState> loading = cls->create({Dynamic(Ref<FlxState>(make<StoryMenuState>())), Dynamic(false),
                                             Dynamic("week1")})
                                    .asRef<LoadingState>();
    ASSERT_TRUE(loading);
    skipWipes();
    FlxG::switchState(loading);
    step();
    ASSERT_TRUE(now<LoadingState>());
    ASSERT_TRUE(loading->callbacks);
    // Every library is loaded from the start: only the intro is waited for.
    EXPECT_EQ(loading->callbacks->getUnfired()->items, std::vector<std::string>({"0:introComplete"}));
    EXPECT_TRUE(traced("source/LoadingState:101: true"));
    EXPECT_TRUE(traced("Missing library: week1"));  // no such library: traced, not fatal

    // The picture eases toward 88 % of the width; accept bumps it 60 wider.
    double goal = 0.88 * 1280;
    // The goal is 0.88 * 1280 = 1126.4, and the tolerance below is 1 % plus 1, about 12.3 pixels.
    step(50);
    double settled = loading->jivvay->width;
    EXPECT_NEAR(settled, goal, std::abs(goal) * 0.01 + 1);
    InputInjector::keyDown(FlxKey::ENTER);
    step();
    InputInjector::keyUp(FlxKey::ENTER);
    double bumped = loading->jivvay->width;
    EXPECT_NEAR(bumped, settled + 60, 2);
    step(20);
    // Twenty ticks must remove more than three quarters of the bump: from about 60 too wide to
    // under 15. Accept only bumps the picture and does not cut the wait short, so the loading
    // screen is still up.
    EXPECT_LT(std::abs(loading->jivvay->width - goal), std::abs(bumped - goal) / 4);
    EXPECT_TRUE(now<LoadingState>());
    EXPECT_DOUBLE_EQ(loading->targetShit, 0);
    // The screen leaves by itself when its intro ends, so the flags must be set before that. About
    // 72 ticks have passed by now, and at most 60 more may go by before the story menu appears.
    skipWipes();
    EXPECT_TRUE(stepUntil<StoryMenuState>(60));
}

}  // namespace
