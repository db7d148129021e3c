/*
 * Checks how injected mouse events become the state that game code reads from FlxG::mouse. The
 * tests queue moves, buttons or wheel turns through InputInjector, run a frame with tick(), then
 * read positions, button edges and overlaps. The tick in between is needed because these values
 * are updated per frame. Cameras, mouse and window fit are shared globals, so the fixture resets
 * them around each test.
 */
#include "core/ClassInfo.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxGroup.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "host/FrameHooks.h"
#include "platform/InputInjector.h"

#include <gtest/gtest.h>

namespace {

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        FlxG::cameras->reset();
        FlxG::mouse->reset();
        tick();
    }
    void TearDown() override {
        // The window fit is static state, so a fitWindow() call in one test would otherwise change
        // the mapping in the next.
        FlxMouse::useWindowFit();
        FlxG::cameras->reset();
        FlxG::mouse->reset();
    }
    static void tick() { FrameHooks::runPreUpdate(1.0 / 60); }
};

TEST_F(MouseTest, PositionThroughAScaledWindowAndAZoomedCamera) {
    // A 720 x 360 window shows the game at half size, letterboxed 40 px.
    FlxMouse::fitWindow(720, 360);
    FlxG::camera->set_zoom(2);
    FlxG::camera->scroll->set(100, 50);
    auto side = make<FlxCamera>(100, 50, 400, 300, 1);
    struct Row {
        double wx, wy;        // window pixels
        double gx, gy;        // game pixels
        double sx, sy, x, y;  // screen and world on the zoomed camera
        double sideX, sideY;  // screen on the side camera
    };
    // Third row: the bar comes off and the scale is divided out, (240 - 40) / 0.5 = 400. Zoom 2
    // halves the distance from the centre, 640 + (400 - 640) / 2 = 520, and the scroll gives the
    // world x, 520 + 100 = 620. The side camera subtracts its own position, 400 - 100 = 300.
    const Row rows[] = {
        {360, 180, 640, 360, 640, 360, 740, 410, 540, 310},
        {40, 0, 0, 0, 320, 180, 420, 230, -100, -50},
        {240, 100, 400, 200, 520, 280, 620, 330, 300, 150},
    };
    for (const auto& r : rows) {
        InputInjector::mouseMove(r.wx, r.wy);
        tick();
        auto& m = *FlxG::mouse;
        EXPECT_DOUBLE_EQ(m.gameX, r.gx);
        EXPECT_DOUBLE_EQ(m.gameY, r.gy);
        EXPECT_DOUBLE_EQ(m.screenX, r.sx);
        EXPECT_DOUBLE_EQ(m.screenY, r.sy);
        EXPECT_DOUBLE_EQ(m.x, r.x);
        EXPECT_DOUBLE_EQ(m.y, r.y);
        auto p = m.getScreenPosition(side);
        EXPECT_DOUBLE_EQ(p->x, r.sideX);
        EXPECT_DOUBLE_EQ(p->y, r.sideY);
        EXPECT_TRUE(m.justMoved);
    }
    // A frame without a move clears justMoved but keeps the position, so x still reads 620 from
    // the third row.
    tick();
    EXPECT_FALSE(FlxG::mouse->justMoved);
    Dynamic mouse = Classes::find("flixel.FlxG")->getStatic("mouse");
    EXPECT_EQ(mouse.get("x"), Dynamic(620.0));
}

TEST_F(MouseTest, ButtonEdgesAndTheWheel) {
    auto& m = *FlxG::mouse;
    InputInjector::mouseDown(0, 10, 10);
    InputInjector::mouseDown(2, 10, 10);
    tick();
    EXPECT_TRUE(m.get_justPressed());
    EXPECT_TRUE(m.get_pressed());
    EXPECT_TRUE(m.get_justPressedRight());
    EXPECT_FALSE(m.get_pressedMiddle());
    tick();
    EXPECT_FALSE(m.get_justPressed());
    EXPECT_TRUE(m.get_pressed());
    InputInjector::mouseUp(0, 10, 10);
    tick();
    EXPECT_TRUE(m.get_justReleased());
    EXPECT_FALSE(m.get_pressed());
    EXPECT_TRUE(m.get_pressedRight());

    // Turns within one frame add up, 3 - 1 = 2, and a frame without a turn reads 0.
    InputInjector::mouseWheel(3);
    InputInjector::mouseWheel(-1);
    tick();
    EXPECT_EQ(m.wheel, 2);
    tick();
    EXPECT_EQ(m.wheel, 0);
    InputInjector::mouseWheel(-1);
    tick();
    EXPECT_EQ(Dynamic(FlxG::mouse).get("wheel"), Dynamic(-1));
    // The right button has been held since the start of the test; losing focus releases it without
    // a mouseUp.
    InputInjector::focusLost();
    tick();
    EXPECT_TRUE(m.get_justReleasedRight());
}

TEST_F(MouseTest, OverlapsSpritesAndGroupsOnTheirCamera) {
    FlxG::camera->set_zoom(2);
    FlxG::camera->scroll->set(100, 50);
    InputInjector::mouseMove(640, 360);  // screen (640, 360), world (740, 410)
    tick();
    auto world = make<FlxSprite>(700, 400);
    world->setSize(100, 50);
    auto hud = make<FlxSprite>(600, 330);  // fixed to the screen
    hud->setSize(100, 50);
    hud->scrollFactor->set(0, 0);
    // Begins at x 745, just right of the mouse's world x of 740, while the first sprite spans 700
    // to 800.
    auto miss = make<FlxSprite>(745, 400);
    miss->setSize(100, 50);
    EXPECT_TRUE(FlxG::mouse->overlaps(Dynamic(world)));
    EXPECT_TRUE(FlxG::mouse->overlaps(Dynamic(hud)));
    EXPECT_FALSE(FlxG::mouse->overlaps(Dynamic(miss)));
    auto group = make<FlxGroup>();
    group->add(miss);
    EXPECT_FALSE(FlxG::mouse->overlaps(Dynamic(group)));
    group->add(world);
    EXPECT_TRUE(FlxG::mouse->overlaps(Dynamic(group)));
    // On an unzoomed, unscrolled camera the same mouse is elsewhere.
    auto plain = make<FlxCamera>(0, 0, 1280, 720, 1);
    // Here screen and world are both (640, 360): left of the sprite that starts at 700, but still
    // inside the hud's 600 to 700.
    EXPECT_FALSE(FlxG::mouse->overlaps(Dynamic(world), plain));
    EXPECT_TRUE(Dynamic(FlxG::mouse).get("overlaps")({Dynamic(hud)}).asBool());
}

}  // namespace
