// The cutscene sequencer on a running play state.
#include "PlayStateFixture.h"

#include "CutsceneHandler.h"

namespace {

// 1/16 s frames add up exactly.
constexpr double kFrame = 1.0 / 16;

class CutsceneTest : public PlayStateTest {
protected:
    // The log is captured by reference, so it must stay in scope for as long as frames are
    // stepped. Every callback appends to the same list, which lets a test compare the whole order
    // at once.
    Ref<CutsceneHandler> handler(std::vector<std::string>& log) {
        auto h = make<CutsceneHandler>();
        h->onStart = [&log] { log.push_back("start"); };
        return h;
    }
    static void frames(int n) { step(n, kFrame); }
};

TEST_F(CutsceneTest, EventsFireInTimeOrderAfterTheStartAndOnlyFromTheSecondUpdate) {
    Ref<PlayState> p = start(chart("tutorial"));
    std::vector<std::string> log;
    auto h = handler(log);
    EXPECT_EQ(p->members->indexOf(h), p->members->length() - 1);  // added itself
    h->endTime = 5;
    h->timer(0, [&log] { log.push_back("zero"); });
    h->timer(1.0, [&log] { log.push_back("A"); });
    h->timer(0.5, [&log] { log.push_back("B"); });
    h->timer(1.0, [&log] { log.push_back("C"); });
    // Four timers were added above, so one entry is the handler's own. The start is still logged
    // before the timer at 0.
    ASSERT_EQ(h->timedEvents->length(), 5);

    frames(1);  // arms only
    EXPECT_TRUE(h->firstFrame);
    EXPECT_EQ(h->cutsceneTime, 0);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "zero"}));
    // After n frames the time is (n - 1) / 16, since the first one counts nothing: frame 8 gives
    // 7/16 = 0.4375, just short of B, and frame 9 gives exactly 0.5.
    frames(6);  // 0.4375 s
    EXPECT_EQ(log.size(), 2u);
    frames(1);  // 0.5
    EXPECT_EQ(log.back(), "B");
    frames(8);  // 1.0: A before C, as added
    EXPECT_EQ(log, (std::vector<std::string>{"start", "zero", "B", "A", "C"}));
    EXPECT_EQ(h->timedEvents->length(), 0);

    // Rows given by name sort the same way.
    EXPECT_EQ(CutsceneHandler::sortByTime(Dynamic(newDynArray({1.0})), Dynamic(newDynArray({0.5}))), 1);
    // A row without a time compares as time 0.
    EXPECT_EQ(CutsceneHandler::sortByTime(Dynamic(newDynArray({})), Dynamic(newDynArray({0.0}))), 0);
}

TEST_F(CutsceneTest, TheLastFrameRunsTheEndsThenTheDueEventsThenFreesTheSprites) {
    Ref<PlayState> p = start(chart("tutorial"));
    std::vector<std::string> log;
    auto h = handler(log);
    auto spr = make<FlxSprite>();
    p->add(spr);
    h->push(spr);
    h->endTime = 5;
    h->finishCallback = [&log] { log.push_back("finish"); };
    h->finishCallback2 = [&log] { log.push_back("finish2"); };
    // Due exactly at endTime: it still runs on the last frame, and its text records whether the
    // sprite was usable at that moment.
    h->timer(
        5, [&log, spr] { log.push_back(spr->alive && !spr->destroyed ? "at5 (sprite alive)" : "at5 (sprite gone)"); });
    h->timer(6, [&log] { log.push_back("at6"); });
    // Taken now because indexOf gives -1 once the end has emptied the slots, and the length check
    // below needs the old places.
    int sprAt = p->members->indexOf(spr), handlerAt = p->members->indexOf(h);
    ASSERT_GE(sprAt, 0);

    frames(1 + 79);             // 4.9375 s
    EXPECT_EQ(log.size(), 1u);  // the start
    frames(1);                  // 5.0
    EXPECT_EQ(log, (std::vector<std::string>{"start", "finish", "finish2", "at5 (sprite alive)"}));
    EXPECT_TRUE(spr->destroyed);
    EXPECT_FALSE(spr->alive);
    EXPECT_TRUE(h->destroyed);
    // Both left their slots (emptied, not spliced out: the list is as long).
    EXPECT_EQ(p->members->indexOf(spr), -1);
    EXPECT_EQ(p->members->indexOf(h), -1);
    EXPECT_GT(p->members->length(), std::max(sprAt, handlerAt));
    // Another 40 / 16 = 2.5 s would carry the clock to 7.5, past the timer at 6, so its absence
    // shows that the end drops later events.
    frames(40);
    EXPECT_EQ(log.back(), "at5 (sprite alive)");  // nothing after the end
}

TEST_F(CutsceneTest, MusicStartsSilentAndFadesInWithTheStart) {
    Ref<PlayState> p = start(chart("tutorial"));
    std::vector<std::string> log;
    // Without music the start only calls onStart; without either it does nothing.
    auto quiet = handler(log);
    auto none = make<CutsceneHandler>();
    quiet->endTime = none->endTime = 1;
    Ref<FlxSound> before = FlxG::sound->music;
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(FlxG::sound->music, before);

    auto h = handler(log);
    h->music = "DISTORTO";
    h->endTime = 3;
    // One frame arms and the next starts, so the volume is read just as the fade begins.
    frames(2);
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_FALSE(FlxG::sound->music->looped);
    EXPECT_LT(FlxG::sound->music->volume, 0.1);
    frames(16);  // one second
    EXPECT_NEAR(FlxG::sound->music->volume, 1, 1e-9);
}

TEST_F(CutsceneTest, TimeStandsWhileAnotherStateRuns) {
    Ref<PlayState> p = start(chart("tutorial"));
    std::vector<std::string> log;
    auto h = handler(log);
    h->endTime = 1;
    frames(2);
    double t = h->cutsceneTime;
    // Another state is current: each update only arms again.
    auto other = make<FlxState>();
    // Setting the field by hand leaves p and its members in place, and h is updated directly so
    // that nothing else moves. Ten counted updates would add 0.625 s.
    FlxG::state = other;
    for (int i = 0; i < 10; ++i) h->update(kFrame);
    EXPECT_EQ(h->cutsceneTime, t);
    FlxG::state = p;
    // The first update back in p counts at once; no second arming frame is needed.
    h->update(kFrame);
    EXPECT_EQ(h->cutsceneTime, t + kFrame);
}

}  // namespace
