/*
 * Drives digital actions with injected keys and pad input and checks when they fire. A tick runs
 * the pre-update hooks; the first check after it works out an action's answer, which then stands
 * until the next tick. So the tests inject, tick and then ask. The keyboard and the attached pads
 * are shared by all tests, so the fixture resets and detaches them.
 */
#include "flixel/FlxG.h"
#include "flixel/input/actions/FlxActionSet.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "host/FrameHooks.h"
#include "platform/InputInjector.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
using S = FlxInputState;

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        FlxG::keys->reset();
        tick();
    }
    void TearDown() override {
        for (int h : pads) InputInjector::detachPad(h);
        FlxG::keys->reset();
        tick();
    }
    static void tick() { FrameHooks::runPreUpdate(1.0 / 60); }
    // Injector handles of the attached pads. A test must store them here, or its pads stay
    // attached and upset the ids and counts of later tests.
    std::vector<int> pads;
};

TEST_F(ActionTest, TriggerStatesOverSeveralTicks) {
    auto held = make<FlxActionDigital>("held");
    auto down = make<FlxActionDigital>("down");
    auto up = make<FlxActionDigital>("up");
    auto none = make<FlxActionDigital>("none");
    // One matching input is enough to fire an action, so held answers to LEFT or A.
    held->addKey(FlxKey::LEFT, S::PRESSED)->addKey(FlxKey::A, S::PRESSED);
    down->addKey(FlxKey::LEFT, S::JUST_PRESSED)->addKey(-1, S::JUST_PRESSED);  // -1 binds nothing
    up->addKey(FlxKey::LEFT, S::JUST_RELEASED);
    EXPECT_EQ(down->inputs->length(), 1);

    // tick: action to inject before it, then expected held/down/up
    struct Step {
        int key;
        bool press;
        bool held, down, up;
    };
    // LEFT goes down before tick 1, stays down through tick 3 and comes up before tick 4. A alone
    // at tick 6 fires held but not down, which has no binding for it.
    const Step steps[] = {
        {FlxKey::NONE, false, false, false, false}, {FlxKey::LEFT, true, true, true, false},
        {FlxKey::NONE, false, true, false, false},  {FlxKey::NONE, false, true, false, false},
        {FlxKey::LEFT, false, false, false, true},  {FlxKey::NONE, false, false, false, false},
        {FlxKey::A, true, true, false, false},
    };
    int n = 0;
    for (const auto& s : steps) {
        if (s.key != FlxKey::NONE) s.press ? InputInjector::keyDown(s.key) : InputInjector::keyUp(s.key);
        tick();
        EXPECT_EQ(held->check(), s.held) << "tick " << n;
        EXPECT_EQ(down->check(), s.down) << "tick " << n;
        EXPECT_EQ(up->check(), s.up) << "tick " << n;
        EXPECT_FALSE(none->check());
        ++n;
    }
}

TEST_F(ActionTest, CheckIsComputedOncePerTick) {
    auto accept = make<FlxActionDigital>("accept");
    accept->addKey(FlxKey::ENTER, S::JUST_PRESSED);
    // Asking here stores the answer for this tick, so the press that follows shows on the keyboard
    // but not yet in the action.
    EXPECT_FALSE(accept->check());
    InputInjector::keyDown(FlxKey::ENTER);  // mid-tick: the cached answer stands
    EXPECT_TRUE(FlxG::keys->checkStatus(FlxKey::ENTER, S::JUST_PRESSED));
    EXPECT_FALSE(accept->check());
    tick();
    EXPECT_TRUE(accept->check());
    // The key is up again, yet the stored answer stays true, also when check is called through
    // reflection.
    InputInjector::keyUp(FlxKey::ENTER);
    EXPECT_TRUE(accept->check());
    EXPECT_TRUE(Dynamic(accept).get("check")({}).asBool());
    tick();
    EXPECT_FALSE(accept->check());
}

TEST_F(ActionTest, InputsAreSharedAndSetsUpdateTheirActions) {
    auto a = make<FlxActionDigital>("a");
    auto b = make<FlxActionDigital>("b");
    auto input = FlxActionInput::keyboard(FlxKey::SPACE, S::PRESSED);
    EXPECT_TRUE(a->add(input));
    EXPECT_FALSE(a->add(input));  // same object twice
    EXPECT_TRUE(b->add(input));
    EXPECT_EQ(input->deviceID, -2);
    EXPECT_EQ(Dynamic(input).get("device").toString(), "KEYBOARD");

    int calls = 0;
    a->callback = makeFunction([&](const Args&) {
        ++calls;
        return Dynamic();
    });
    auto set = make<FlxActionSet>("player0");
    EXPECT_TRUE(set->add(a));
    EXPECT_FALSE(set->add(a));
    set->add(b);
    InputInjector::keyDown(FlxKey::SPACE);
    tick();
    // The set checks its actions itself: a runs its callback and b is marked as triggered without
    // being asked.
    set->update();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(b->triggered);
    // The key is still down, so only the inactive set keeps calls at 1.
    set->active = false;
    tick();
    set->update();
    EXPECT_EQ(calls, 1);

    a->remove(input);  // not destroyed: b still fires
    EXPECT_EQ(a->inputs->length(), 0);
    tick();
    EXPECT_FALSE(a->check());
    EXPECT_TRUE(b->check());
    // The second argument also destroys the input, so it fits only once no other action uses it; a
    // has dropped it already.
    b->remove(input, true);
    EXPECT_TRUE(input->destroyed);
}

TEST_F(ActionTest, GamepadInputsFollowTheirPadId) {
    int p0 = InputInjector::attachPad("P0");
    int p1 = InputInjector::attachPad("P1");
    pads = {p0, p1};
    tick();
    // The actions below go by pad id 0 and 1, while p0 and p1 are injector handles, so nothing
    // further makes sense unless both pads are active.
    ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 2);
    auto forPad0 = make<FlxActionDigital>("pad0");
    forPad0->addGamepad(FlxGamepadInputID::A, S::JUST_PRESSED, 0);
    auto anyPad = make<FlxActionDigital>("any");
    anyPad->addGamepad(FlxGamepadInputID::LEFT_STICK_DIGITAL_UP, S::PRESSED, FlxInputDeviceID::ALL);

    // A on pad 1 must not fire the action bound to pad 0, while the stick, pushed fully up at -1,
    // fires the one bound to all pads.
    InputInjector::padButton(p1, FlxGamepadInputID::A, true);
    InputInjector::padAxis(p1, SDL_CONTROLLER_AXIS_LEFTY, -1);
    tick();
    EXPECT_FALSE(forPad0->check());
    EXPECT_TRUE(anyPad->check());
    InputInjector::padButton(p0, FlxGamepadInputID::A, true);
    tick();
    EXPECT_TRUE(forPad0->check());
}

}  // namespace
