/*
 * Drives a real FlxGame step by step and checks when states, substates, cameras and the clock
 * change. LogState and LogSub append their lifecycle calls to one shared log, so comparing it with
 * a list of strings checks both which calls ran and in what order. Requests such as switchState,
 * openSubState and close take effect in a later step, so the tests make the request, call step()
 * and then read the log. Several of them clear the log between phases to compare just the calls of
 * the phase at hand.
 */
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxSubState.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "host/FrameHooks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<std::string> gLog;

// With closeInCreate set it asks to close from inside its own create(), before it has had a first
// update.
class LogSub : public FlxSubState {
public:
    explicit LogSub(std::string n, bool closeInCreate = false) : name(std::move(n)), closeInCreate(closeInCreate) {}
    std::string name;
    bool closeInCreate;
    void create() override {
        gLog.push_back(name + ".create");
        if (closeInCreate) close();
    }
    void update(double e) override {
        gLog.push_back(name + ".update");
        FlxSubState::update(e);
    }
    void destroy() override {
        // Logged ahead of the base call, which leaves the destroyed flag set; a second destroy()
        // therefore adds no entry.
        if (!destroyed) gLog.push_back(name + ".destroy");
        FlxSubState::destroy();
    }
};

class LogState : public FlxState {
    REFLECT_CLASS_DECL(LogState)
public:
    LogState() = default;
    explicit LogState(std::string n) : name(std::move(n)) {}
    // The default constructor leaves this value, so an entry such as "fresh.create" shows that the
    // state was built from its class without a name.
    std::string name = "fresh";
    void create() override { gLog.push_back(name + ".create"); }
    void update(double e) override {
        gLog.push_back(name + ".update");
        FlxState::update(e);
    }
    void closeSubState() override {
        gLog.push_back(name + ".closeSubState");
        FlxState::closeSubState();
    }
    void destroy() override {
        if (!destroyed) gLog.push_back(name + ".destroy");
        FlxState::destroy();
    }
};

struct GameFixture : ::testing::Test {
    // The log is emptied before the game exists, so entries of an earlier test can't mix with
    // those of state A.
    void SetUp() override {
        gLog.clear();
        FlxG::game = make<FlxGame>(1280, 720, [] { return Ref<FlxState>(make<LogState>("A")); });
    }
    // The state is destroyed while FlxG still points at the game; then both statics are dropped so
    // that nothing carries over into the next test.
    void TearDown() override {
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
    }
    void step() { FlxG::game->step(1.0 / 60); }
};

}  // namespace

REFLECT_CLASS(LogState, FlxState, "test.LogState") {}

namespace {

TEST_F(GameFixture, SwitchIsDeferredAndDestroysBeforeCreate) {
    step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.create", "A.update"}));
    gLog.clear();
    FlxG::switchState(make<LogState>("B"));
    // A marker in the log: had switchState acted at once, "A.destroy" would stand before it.
    gLog.push_back("after request");
    step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"after request", "A.destroy", "B.create", "B.update"}));
    EXPECT_EQ(FlxG::state->getClass(), &LogState::staticClass());
}

// While the switch hold answers true the requested state waits and the old
// one updates nothing; the switch then happens as ever.
TEST_F(GameFixture, AHeldSwitchWaitsAndTheOldStateStandsStill) {
    step();
    int asked = 0;
    // Answers true for asks 1 and 2 and false for ask 3, so two steps are held and the third one
    // switches.
    FrameHooks::setSwitchHold([&asked] { return ++asked <= 2; });
    gLog.clear();
    FlxG::switchState(make<LogState>("B"));
    step();
    step();
    EXPECT_TRUE(gLog.empty());
    step();
    // The hook captures a local by reference, so it has to be taken out before this function
    // returns.
    FrameHooks::setSwitchHold(nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.destroy", "B.create", "B.update"}));
    EXPECT_EQ(asked, 3);
    gLog.clear();
    step();  // no switch asked for: no hold asked
    EXPECT_EQ(gLog, (std::vector<std::string>{"B.update"}));
}

TEST_F(GameFixture, ResetStateMakesANewInstanceOfTheClass) {
    step();
    // Holding a reference keeps the old state's memory alive, so its destroyed flag can still be
    // read and the new state can't turn up at the same address.
    auto before = FlxG::state;
    gLog.clear();
    FlxG::resetState();
    step();
    EXPECT_NE(FlxG::state, before);
    EXPECT_TRUE(before->destroyed);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.destroy", "fresh.create", "fresh.update"}));
}

TEST_F(GameFixture, SubstatesOpenAndCloseAtTheNextUpdate) {
    step();
    auto state = FlxG::state;
    gLog.clear();
    auto sub = make<LogSub>("S");
    state->openSubState(sub);
    EXPECT_FALSE(state->subState);
    step();  // parent updates (no substate yet), then the substate opens and updates
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.update", "S.create", "S.update"}));
    gLog.clear();
    step();  // persistentUpdate is off: only the substate updates
    EXPECT_EQ(gLog, (std::vector<std::string>{"S.update"}));
    state->persistentUpdate = true;
    gLog.clear();
    sub->close();
    // close() is a request as well: the substate stays attached until the next step, which
    // destroys it without another update.
    EXPECT_EQ(state->subState, sub);
    step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.closeSubState", "A.update", "S.destroy"}));
    EXPECT_FALSE(state->subState);

    // Replacing an open substate destroys it; one that closes in create closes.
    state->openSubState(make<LogSub>("T"));
    step();
    gLog.clear();
    state->openSubState(make<LogSub>("U", true));
    step();
    // T gets no update in the step that replaces it. U still gets one after asking to close, and
    // its destroy follows a step later, behind the parent's update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.update", "T.destroy", "U.create", "A.closeSubState", "U.update"}));
    gLog.clear();
    step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.update", "U.destroy"}));
}

TEST_F(GameFixture, ElapsedIsScaledAndCapped) {
    step();
    FlxG::game->step(0.5);
    EXPECT_DOUBLE_EQ(FlxG::elapsed, FlxG::maxElapsed);
    FlxG::timeScale = 0.5;
    FlxG::game->step(0.02);
    // 0.02 s at half speed gives 0.01, which is below the cap.
    EXPECT_DOUBLE_EQ(FlxG::elapsed, 0.01);
    // Put back by hand, since timeScale is static and TearDown doesn't restore it.
    FlxG::timeScale = 1;
    // Ticks count raw milliseconds, neither capped nor scaled: 16.67 + 500 + 20 is 536 once the
    // fraction is dropped.
    EXPECT_EQ(FlxG::game->ticks, 536);
}

TEST_F(GameFixture, SwitchResetsCameras) {
    step();
    auto hud = make<FlxCamera>();
    FlxG::cameras->add(hud, false);
    EXPECT_EQ(FlxG::cameras->list->length(), 2);
    FlxG::switchState(make<LogState>("B"));
    step();
    EXPECT_EQ(FlxG::cameras->list->length(), 1);
    EXPECT_EQ(FlxCamera::defaultCameras->at(0), FlxG::camera);
}

TEST_F(GameFixture, CamerasOutsideTheListDoNotPileUpQuads) {
    FlxG::game->drawAlways = true;
    step();
    auto loose = make<FlxCamera>();  // never added to FlxG.cameras
    auto s = make<FlxSprite>();
    s->makeGraphic(4, 4);
    s->set_camera(loose);
    FlxG::state->add(s);
    for (int i = 0; i < 5; ++i) step();
    // Five steps draw the sprite five times; a count of 1 means the camera's list was emptied
    // between frames although FlxG.cameras doesn't know the camera.
    EXPECT_EQ(loose->drawList.quadCount(), 1u);
}

}  // namespace

namespace {
// Counts draw calls without needing a graphic or a camera.
struct DrawCounter : FlxBasic {
    int draws = 0;
    void draw() override { ++draws; }
};
}  // namespace

TEST_F(GameFixture, PersistentDrawDecidesWhetherTheParentDrawsUnderASubstate) {
    FlxG::game->drawAlways = true;
    step();
    auto state = FlxG::state;
    auto below = make<DrawCounter>(), above = make<DrawCounter>();
    state->add(below);
    auto sub = make<LogSub>("S");
    sub->add(above);
    state->openSubState(sub);
    step();
    EXPECT_EQ(below->draws, 1);  // persistentDraw is on by default
    EXPECT_EQ(above->draws, 1);
    state->persistentDraw = false;
    step();
    // The parent's count stays at 1 while the substate's goes to 2, so turning persistentDraw off
    // skips just the parent.
    EXPECT_EQ(below->draws, 1);
    EXPECT_EQ(above->draws, 2);
    sub->close();
    step();  // closed at this update: the parent draws again, alone
    EXPECT_EQ(below->draws, 2);
    EXPECT_EQ(above->draws, 2);
}
