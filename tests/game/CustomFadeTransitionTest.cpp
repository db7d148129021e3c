/*
 * Runs a real FlxGame at a fixed 1/60 s step and watches the wipe that covers one screen and
 * uncovers the next. Probe screens write their creation and destruction to a shared log, which
 * shows when a switch really happened and in what order. Some tests build wipes directly to check
 * size, start position and callbacks, while others go through MusicBeatState and find the wipe as
 * the current substate. The skip flags, callback and camera are static, so the fixture resets them
 * around each test.
 */
#include "CustomFadeTransition.h"
#include "MusicBeatState.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {
// Shared by all probe screens. Tests clear it again once the first screen has settled, so that
// only the entries of the switch under test remain.
std::vector<std::string> gLog;
}

// A screen that logs its creation and destruction under its name.
class WipeProbeScreen : public MusicBeatState {
    REFLECT_CLASS_DECL(WipeProbeScreen)
public:
    WipeProbeScreen() = default;
    explicit WipeProbeScreen(std::string n) : name(std::move(n)) {}
    // A screen built without arguments keeps this name, which lets the reset test tell the rebuilt
    // screen from "A".
    std::string name = "fresh";
    void create() override {
        gLog.push_back(name + ".create");
        MusicBeatState::create();
    }
    void destroy() override {
        // The flag is read before the base call, so destroying a screen that is already destroyed
        // adds no second entry.
        if (!destroyed) gLog.push_back(name + ".destroy");
        MusicBeatState::destroy();
    }
};

REFLECT_CLASS(WipeProbeScreen, MusicBeatState, "test.WipeProbeScreen") {}

namespace {

// Starts each test with a new game whose first screen is "A". That screen is created by the first
// step, not here, so tests must step before they look for a wipe.
class WipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        CustomFadeTransition::finishCallback = nullptr;
        CustomFadeTransition::nextCamera = nullptr;
        FlxG::game = make<FlxGame>(1280, 720, [] { return Ref<FlxState>(make<WipeProbeScreen>("A")); });
        FlxG::game->drawAlways = true;  // the block is placed again at draw time
    }
    void TearDown() override {
        // The live screen is destroyed while FlxG::game still exists; only then are the global
        // pointers dropped.
        if (FlxG::game && FlxG::game->_state) FlxG::game->_state->destroy();
        FlxG::game = nullptr;
        FlxG::state = nullptr;
        // Test callbacks capture locals by reference, so none may stay behind for the next test.
        CustomFadeTransition::finishCallback = nullptr;
        CustomFadeTransition::nextCamera = nullptr;
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FlxG::game->step(1.0 / 60);
    }
    // Gives a borrowed pointer, or null when there is no substate or it is of another type. A test
    // that reads the wipe after it has closed must hold its own Ref.
    static CustomFadeTransition* wipe() {
        return FlxG::state ? dynamic_cast<CustomFadeTransition*>(FlxG::state->subState.get()) : nullptr;
    }
    static int count(const std::string& entry) { return static_cast<int>(std::count(gLog.begin(), gLog.end(), entry)); }
};

TEST_F(WipeTest, SizesFollowTheClampedCameraZoom) {
    struct Case {
        double zoom;
        double width, height, x;
    };
    // The size is the 1280x720 screen divided by the zoom, which is held between 0.05 and 1: 0.01
    // counts as 0.05, so 1280 / 0.05 = 25600. x centres it: (1280 - 1600) / 2 = -160 at zoom 0.8.
    const Case cases[] = {
        {1.2, 1280, 720, 0},
        {1.0, 1280, 720, 0},
        {0.8, 1600, 900, -160},
        {0.01, 25600, 14400, -12160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        FlxG::camera->zoom = c.zoom;
        for (bool in : {true, false}) {
            auto w = make<CustomFadeTransition>(0.6, in);
            EXPECT_DOUBLE_EQ(w->transGradient->width, c.width);
            EXPECT_DOUBLE_EQ(w->transGradient->height, c.height);
            EXPECT_DOUBLE_EQ(w->transBlack->width, c.width);
            EXPECT_DOUBLE_EQ(w->transBlack->height, c.height + 400);
            EXPECT_DOUBLE_EQ(w->transGradient->x, c.x);
            EXPECT_DOUBLE_EQ(w->transBlack->x, c.x);
            // Never a bitmap of the logical size.
            EXPECT_EQ(w->transBlack->frameWidth, 1);
            EXPECT_EQ(w->transGradient->frameWidth, 1);
            EXPECT_LE(w->transGradient->frameHeight, 256);
            w->destroy();
        }
    }
    FlxG::camera->zoom = 1;
}

TEST_F(WipeTest, StartPositionsAndGradientDirection) {
    for (bool in : {true, false}) {
        SCOPED_TRACE(in ? "entering" : "leaving");
        auto w = make<CustomFadeTransition>(0.6, in);
        // The block is 720 + 400 = 1120 high. Entering, the gradient starts at -1120 and the block
        // below it spans -400 to 720, hiding the whole screen. Leaving, the gradient starts just
        // above the screen.
        EXPECT_DOUBLE_EQ(w->transGradient->y, in ? -1120 : -720);
        if (!in) {
            // The block's bottom edge is at -1840 + 50 + 1120 = -670, overlapping the gradient by
            // 50 px.
            EXPECT_DOUBLE_EQ(w->transBlack->y, -720 - 1120 + 50);
        }
        auto px = w->transGradient->get_pixels();
        // The opaque end must touch the black block, which is below the gradient when entering and
        // above it when leaving.
        uint32_t top = px->getPixel32(0, 0), bottom = px->getPixel32(0, px->height - 1);
        EXPECT_EQ(top, in ? 0x00000000u : 0xFF000000u);
        EXPECT_EQ(bottom, in ? 0xFF000000u : 0x00000000u);
        w->destroy();
    }
}

TEST_F(WipeTest, EnteringWipeUncoversTheNewScreenAndCloses) {
    step();  // A is created and opens its entering wipe
    step();
    auto* w = wipe();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isTransIn);
    EXPECT_FALSE(w->leTween);
    EXPECT_GT(w->transGradient->y, -1120);
    EXPECT_DOUBLE_EQ(w->transBlack->y, w->transGradient->y + 720);  // the block hangs below the edge
    int calls = 0;
    CustomFadeTransition::finishCallback = [&] { ++calls; };
    // Keeps the wipe alive after it closes, so its final position can still be read.
    Ref<CustomFadeTransition> keep(w);
    // 45 frames are 0.75 s, enough for the gradient to travel to 770, which is 50 px past the
    // bottom edge.
    step(45);
    EXPECT_DOUBLE_EQ(keep->transGradient->y, 770);
    EXPECT_EQ(wipe(), nullptr);  // closed itself
    EXPECT_EQ(calls, 0);         // an entering wipe never reports
}

TEST_F(WipeTest, LeavingWipeCoversThenSwitchesOnce) {
    step(2);
    step(45);  // the entering wipe is gone
    ASSERT_EQ(wipe(), nullptr);
    gLog.clear();
    auto target = make<WipeProbeScreen>("B");
    // This only starts the leaving wipe. "B" is created once the wipe has run its course.
    MusicBeatState::switchState(target);
    step();
    auto* w = wipe();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isTransIn);
    ASSERT_TRUE(w->leTween);
    EXPECT_GT(w->transGradient->y, -720);
    EXPECT_DOUBLE_EQ(w->transBlack->y, w->transGradient->y - 1120);  // the block sits above the edge
    Ref<CustomFadeTransition> keep(w);
    step(30);
    EXPECT_EQ(count("B.create"), 0);  // still covering
    // The frame limit makes a switch that never comes fail the checks below instead of hanging the
    // test.
    int frames = 0;
    while (count("B.create") == 0 && frames++ < 20) step();
    EXPECT_DOUBLE_EQ(keep->transGradient->y, 770);
    EXPECT_DOUBLE_EQ(keep->transBlack->y, -350);  // the block spans -350..770
    EXPECT_EQ(FlxG::state, Ref<FlxState>(target));
    step(5);
    // The old screen is destroyed before the new one is created, and each happens once.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.destroy", "B.create"}));
}

TEST_F(WipeTest, ResetBuildsExactlyOneNewScreen) {
    // 47 frames, the same 2 + 45 as above: "A" is created and its entering wipe has closed.
    step(47);
    gLog.clear();
    auto before = FlxG::state;
    MusicBeatState::resetState();
    step(60);
    EXPECT_NE(FlxG::state, before);
    EXPECT_EQ(count("fresh.create"), 1);
    EXPECT_EQ(count("A.destroy"), 1);
    // Along with the single creation, this shows that no extra screen was built and thrown away.
    EXPECT_EQ(count("fresh.destroy"), 0);
}

TEST_F(WipeTest, SkipFlagsServeOneSwitchEach) {
    step(47);
    gLog.clear();
    // skipNextTransIn: no leaving wipe, the switch happens at the next update.
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(make<WipeProbeScreen>("B"));
    // The flag is used up inside switchState itself, before any frame runs.
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    step();
    EXPECT_EQ(count("B.create"), 1);
    step();
    ASSERT_NE(wipe(), nullptr);  // B still plays its entering wipe
    EXPECT_TRUE(wipe()->isTransIn);

    // skipNextTransOut: the next screen opens without its entering wipe.
    FlxTransitionableState::skipNextTransIn = true;
    // Both flags are set so that "C" opens at once: one drops the leaving wipe of "B", the other
    // the entering wipe of "C".
    FlxTransitionableState::skipNextTransOut = true;
    MusicBeatState::switchState(make<WipeProbeScreen>("C"));
    step(2);
    EXPECT_EQ(count("C.create"), 1);
    EXPECT_EQ(wipe(), nullptr);
    EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);

    // Both flags are spent: the next switch plays both wipes again.
    MusicBeatState::switchState(make<WipeProbeScreen>("D"));
    step();
    ASSERT_NE(wipe(), nullptr);
    EXPECT_FALSE(wipe()->isTransIn);
}

// A leaving wipe destroyed early still calls finishCallback, but a second destroy must not repeat
// the call. An entering wipe leaves the count at 1.
TEST_F(WipeTest, DestroyedBeforeItsEndReportsOnce) {
    int calls = 0;
    CustomFadeTransition::finishCallback = [&] { ++calls; };
    auto w = make<CustomFadeTransition>(0.6, false);
    w->destroy();
    EXPECT_EQ(calls, 1);
    w->destroy();
    EXPECT_EQ(calls, 1);
    auto in = make<CustomFadeTransition>(0.7, true);
    in->destroy();
    EXPECT_EQ(calls, 1);
}

// The constructor hands nextCamera to both sprites and clears it, so the second wipe gets no
// camera list of its own. Neither wipe is opened by a screen, so the test destroys both itself.
TEST_F(WipeTest, NextCameraTakesOneWipe) {
    auto cam = make<FlxCamera>();
    CustomFadeTransition::nextCamera = cam;
    auto first = make<CustomFadeTransition>(0.6, true);
    ASSERT_TRUE(first->transBlack->cameras);
    ASSERT_TRUE(first->transGradient->cameras);
    EXPECT_EQ(first->transBlack->cameras->items, (std::vector<Ref<FlxCamera>>{cam}));
    EXPECT_EQ(first->transGradient->cameras->items, (std::vector<Ref<FlxCamera>>{cam}));
    EXPECT_FALSE(CustomFadeTransition::nextCamera);
    auto second = make<CustomFadeTransition>(0.6, true);
    EXPECT_FALSE(second->transBlack->cameras);
    EXPECT_FALSE(second->transGradient->cameras);
    first->destroy();
    second->destroy();
}

}  // namespace
