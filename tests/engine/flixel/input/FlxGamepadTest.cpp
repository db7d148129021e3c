/*
 * Plugs in virtual gamepads and checks what the manager reports: button edges, stick and trigger
 * readings, and ids while pads come and go. The injector's handle is used to feed a pad and the
 * manager's id to read it. Plugging, unplugging and input are picked up by a tick, so the tests
 * tick before they read. The fixture remembers the handles and detaches what is left after each
 * test.
 */
#include "core/ClassInfo.h"
#include "flixel/FlxG.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "host/FrameHooks.h"
#include "platform/InputInjector.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
using ID = FlxGamepadInputID;

class GamepadTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int h : handles) InputInjector::detachPad(h);
        // Lets the manager notice the detached pads, since it lives on into the next test.
        tick();
    }
    static void tick() { FrameHooks::runPreUpdate(1.0 / 60); }
    int attach(const std::string& name = "Virtual Pad") {
        int h = InputInjector::attachPad(name);
        // A failed attach is reported with SDL's message but does not stop the test here, as a
        // fatal assertion needs a function returning void.
        EXPECT_GE(h, 0) << SDL_GetError();
        handles.push_back(h);
        return h;
    }
    void detach(int h) {
        InputInjector::detachPad(h);
        // Forgets the handle too, so TearDown does not detach the same pad again.
        std::erase(handles, h);
    }
    std::vector<int> handles;
};

TEST_F(GamepadTest, ButtonsAndStickDirectionsThroughAVirtualPad) {
    int h = attach("Test Pad");
    tick();
    ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 1);
    auto pad = FlxG::gamepads->getByID(0);
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->name, "Test Pad");

    InputInjector::padButton(h, ID::START, true);
    tick();
    Dynamic padDyn(pad);
    // Names match by exact case: START gives a bool, while start gives null and not false.
    EXPECT_EQ(padDyn.get("justPressed").get("START"), Dynamic(true));
    EXPECT_TRUE(padDyn.get("justPressed").get("start").isNull());
    EXPECT_TRUE(FlxG::gamepads->anyJustPressed(ID::START));
    EXPECT_EQ(FlxG::gamepads->get_lastActive(), pad);
    tick();
    EXPECT_FALSE(pad->checkStatus(ID::START, FlxInputState::JUST_PRESSED));
    EXPECT_TRUE(pad->checkStatus(ID::START, FlxInputState::PRESSED));
    InputInjector::padButton(h, ID::START, false);
    tick();
    EXPECT_TRUE(pad->checkStatus(ID::START, FlxInputState::JUST_RELEASED));

    struct Row {
        SDL_GameControllerAxis axis;
        double value;
        int pressedId;  // NONE: no digital input pressed
        double leftX;   // reading of the left stick's x axis
    };
    const Row rows[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -0.8, ID::LEFT_STICK_DIGITAL_UP, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, 0.8, ID::LEFT_STICK_DIGITAL_DOWN, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.8, ID::LEFT_STICK_DIGITAL_RIGHT, 0.8},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.3, ID::NONE, 0.3},  // analog, not yet digital
        {SDL_CONTROLLER_AXIS_LEFTX, -0.1, ID::NONE, 0},   // inside the dead zone
        {SDL_CONTROLLER_AXIS_RIGHTX, -0.9, ID::RIGHT_STICK_DIGITAL_LEFT, 0},
        {SDL_CONTROLLER_AXIS_RIGHTY, -0.6, ID::RIGHT_STICK_DIGITAL_UP, 0},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9, ID::LEFT_TRIGGER, 0},
    };
    for (const auto& r : rows) {
        // Puts the previous row's axis back to rest. No tick passes in between, so a row reads as
        // just pressed only because its id differs from that of the row before; keep neighbouring
        // rows different.
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) InputInjector::padAxis(h, a, 0);
        InputInjector::padAxis(h, r.axis, r.value);
        tick();
        EXPECT_EQ(pad->firstPressedID(), r.pressedId) << r.axis << " " << r.value;
        if (r.pressedId != ID::NONE) {
            EXPECT_TRUE(pad->checkStatus(r.pressedId, FlxInputState::JUST_PRESSED));
        }
        // SDL holds an axis as a 16-bit integer, so 0.8 can come back slightly off; the tolerance
        // is far wider than one such step.
        EXPECT_NEAR(pad->getXAxis(ID::LEFT_ANALOG_STICK), r.leftX, 1e-3);
    }
}

TEST_F(GamepadTest, IdsStayStableAcrossHotPlugAndARemovedPadIsHarmless) {
    EXPECT_FALSE(FlxG::gamepads->anyPressed(ID::NONE));  // no pad: every name false
    EXPECT_FALSE(FlxG::gamepads->getByID(0));
    int first = attach("One");
    int second = attach("Two");
    tick();
    ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 2);
    auto one = FlxG::gamepads->getByID(0);
    auto two = FlxG::gamepads->getByID(1);
    EXPECT_EQ(one->name, "One");
    EXPECT_EQ(two->name, "Two");
    // Both pads are idle, so NONE is now true and ANY is false.
    EXPECT_TRUE(FlxG::gamepads->anyPressed(ID::NONE));
    EXPECT_TRUE(FlxG::gamepads->anyPressed(12345));  // unknown counts as NONE
    EXPECT_FALSE(FlxG::gamepads->anyPressed(ID::ANY));

    InputInjector::padButton(first, ID::A, true);  // held when unplugged
    tick();
    EXPECT_TRUE(FlxG::gamepads->anyPressed(ID::ANY));
    // The test still holds the object of the unplugged pad, which must then read A as up and not
    // stay stuck on pressed.
    detach(first);
    tick();
    EXPECT_EQ(FlxG::gamepads->get_numActiveGamepads(), 1);
    EXPECT_FALSE(FlxG::gamepads->getByID(0));
    // The second pad keeps id 1 and does not move down into the empty place.
    EXPECT_EQ(FlxG::gamepads->getByID(1), two);
    EXPECT_EQ(FlxG::gamepads->get_firstActive(), two);
    EXPECT_FALSE(one->connected);
    EXPECT_FALSE(one->checkStatus(ID::A, FlxInputState::PRESSED));
    EXPECT_FALSE(FlxG::gamepads->getByID(-1));
    EXPECT_FALSE(FlxG::gamepads->getByID(7));

    // The new pad takes the freed id 0 and not the next unused one, 2.
    attach("Three");
    tick();
    EXPECT_EQ(FlxG::gamepads->getByID(0)->name, "Three");
    EXPECT_EQ(FlxG::gamepads->getByID(1), two);
    (void)second;

    // The same facts read through reflection, by class and member name.
    Dynamic mgr = Classes::find("flixel.FlxG")->getStatic("gamepads");
    EXPECT_EQ(mgr.get("numActiveGamepads"), Dynamic(2));
    EXPECT_EQ(mgr.get("getByID")({1}).get("name"), Dynamic("Two"));
}

}  // namespace
