/*
 * Checks how PlayerSettings fills its static player slots from the connected gamepads, and that
 * the class can also be driven by name through ClassInfo. Pads are plugged in and out through
 * InputInjector, and a tick of the pre-update hooks follows before their count is read.
 * PlayerSettings::init then builds the slots, and the tests read the result from each slot's
 * controls. Slots, counters and preferences are static, so the fixture resets them before and
 * after each test.
 */
#include "ClientPrefs.h"
#include "PlayerSettings.h"

#include "core/ClassInfo.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/util/FlxTypedSignal.h"
#include "host/FrameHooks.h"
#include "platform/InputInjector.h"

#include <gtest/gtest.h>

namespace {

class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClientPrefs::resetToDefaults();
        PlayerSettings::reset();
        tick();
    }
    void TearDown() override {
        // A handle of -1 marks a pad the test has already unplugged, so it is not detached twice.
        for (int h : pads)
            if (h >= 0) InputInjector::detachPad(h);
        // Runs the hooks once more after detaching, so the pads are gone before the next test or
        // case counts its own.
        tick();
        PlayerSettings::reset();
        ClientPrefs::resetToDefaults();
    }
    // Expects no pads to be connected yet, because it compares the total with n. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void attach(int n) {
        for (int i = 0; i < n; ++i) pads.push_back(InputInjector::attachPad("Pad " + std::to_string(i)));
        tick();
        ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), n);
    }
    static void tick() { FrameHooks::runPreUpdate(1.0 / 60); }
    // One binding of a pad gives two ACCEPT inputs, so 0 means the pad is not bound, 2 bound once
    // and 4 bound twice.
    static int padInputs(const Ref<PlayerSettings>& slot, int pad) {
        return slot->controls->getInputsFor(Control::ACCEPT, Device::gamepad(pad))->length();
    }
    std::vector<int> pads;
};

TEST_F(PlayerSettingsTest, SlotsByGamepadCount) {
    struct Case {
        int gamepads;
        bool hasPlayer2;
        int numPlayers;
    };
    // The second player appears from two pads on. A third pad adds no player: three pads still
    // give numPlayers 2, and player 2 holds pad 1 but not pad 2.
    for (const Case& k : {Case{0, false, 1}, Case{1, false, 1}, Case{2, true, 2}, Case{3, true, 2}}) {
        SCOPED_TRACE(k.gamepads);
        attach(k.gamepads);
        PlayerSettings::init();
        auto p1 = PlayerSettings::player1;
        ASSERT_TRUE(p1);
        EXPECT_EQ(p1->id, 0);
        EXPECT_EQ(p1->controls->name, "player0");
        EXPECT_EQ(p1->controls->keyboardScheme, KeyboardScheme::solo());
        EXPECT_EQ(p1->controls->getInputsFor(Control::ACCEPT, Device::keys())->items, (std::vector<int>{32, 13}));
        EXPECT_EQ(padInputs(p1, 0), k.gamepads >= 1 ? 2 : 0);
        EXPECT_EQ(PlayerSettings::numPlayers, k.numPlayers);
        ASSERT_EQ(static_cast<bool>(PlayerSettings::player2), k.hasPlayer2);
        if (k.hasPlayer2) {
            auto p2 = PlayerSettings::player2;
            EXPECT_EQ(p2->id, 1);
            EXPECT_EQ(p2->controls->name, "player1");
            EXPECT_EQ(p2->controls->keyboardScheme, KeyboardScheme::none());
            EXPECT_TRUE(p2->controls->getInputsFor(Control::ACCEPT, Device::keys())->empty());
            EXPECT_EQ(padInputs(p2, 1), 2);
            EXPECT_EQ(padInputs(p2, 2), 0);
        }
        // Resets by hand so the next case starts without pads. TearDown detaches the handles but
        // leaves them in the vector, so the vector must be emptied or they would be detached again
        // later.
        TearDown();
        pads.clear();
        SetUp();
    }
}

TEST_F(PlayerSettingsTest, InitAgainKeepsSlotsAndBindsButtonsAgain) {
    attach(1);
    PlayerSettings::init();
    auto first = PlayerSettings::player1;
    // The second init keeps the slot object but adds pad 0 to it again, so its ACCEPT inputs grow
    // from 2 to 4 and id 0 is listed twice.
    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::player1, first);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    EXPECT_EQ(padInputs(first, 0), 4);
    EXPECT_EQ(first->controls->gamepadsAdded->items, (std::vector<int>{0, 0}));

    PlayerSettings::reset();
    EXPECT_FALSE(PlayerSettings::player1);
    EXPECT_EQ(PlayerSettings::numPlayers, 0);
    PlayerSettings::init();
    // `first` still holds the old slot, so its address cannot be reused and the comparison really
    // shows a new object.
    EXPECT_NE(PlayerSettings::player1, first);
    EXPECT_NE(PlayerSettings::player1->controls, first->controls);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);

    // Changing the scheme removes the keys only; the two pad inputs stay.
    PlayerSettings::player1->setKeyboardScheme(KeyboardScheme::none());
    EXPECT_TRUE(PlayerSettings::player1->controls->getInputsFor(Control::ACCEPT, Device::keys())->empty());
    EXPECT_EQ(padInputs(PlayerSettings::player1, 0), 2);
}

TEST_F(PlayerSettingsTest, CountedButUnreachableGamepadIsSkipped) {
    // Two pads, then the first unplugged: one pad is counted, slot 0 is free.
    attach(2);
    InputInjector::detachPad(pads[0]);
    pads[0] = -1;
    tick();
    ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 1);
    ASSERT_FALSE(FlxG::gamepads->getByID(0));

    std::vector<std::string> lines;
    // The sink writes into the local `lines`, so the old one goes back right after init and before
    // any ASSERT can leave the test.
    TraceSink old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_NO_THROW(PlayerSettings::init());
    setTraceSink(old);
    ASSERT_TRUE(PlayerSettings::player1);
    EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::ACCEPT, Device::keys())->items,
              (std::vector<int>{32, 13}));
    // The slot is still made and keeps its keys; only the pad is left out.
    EXPECT_EQ(padInputs(PlayerSettings::player1, 0), 0);
    EXPECT_TRUE(PlayerSettings::player1->controls->gamepadsAdded->empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Unexpected null gamepad. id:0"), std::string::npos);
}

TEST_F(PlayerSettingsTest, AvatarSignalsAreEmptySignalsFromTheStart) {
    const ClassInfo* cls = Classes::find("PlayerSettings");
    for (const char* name : {"onAvatarAdd", "onAvatarRemove"}) {
        SCOPED_TRACE(name);
        Dynamic signal = cls->getStatic(name);
        ASSERT_TRUE(signal.as<FlxTypedSignal>());
        EXPECT_EQ(signal.as<FlxTypedSignal>()->get_numListeners(), 0);
        // reset keeps the signals; init neither adds listeners nor dispatches.
        PlayerSettings::reset();
        PlayerSettings::init();
        // Compares identity, not content: the signal fetched before reset and init must be the
        // same object afterwards.
        EXPECT_EQ(cls->getStatic(name).as<FlxTypedSignal>(), signal.as<FlxTypedSignal>());
    }
}

TEST_F(PlayerSettingsTest, ReachableByName) {
    const ClassInfo* cls = Classes::find("PlayerSettings");
    ASSERT_TRUE(cls);
    // getStatic returns the function itself, which is then called with an empty argument list.
    cls->getStatic("init")({});
    Dynamic p1 = cls->getStatic("player1");
    ASSERT_TRUE(p1.as<PlayerSettings>());
    EXPECT_EQ(p1.get("id").asInt(), 0);
    EXPECT_FALSE(p1.get("controls").get("ACCEPT").asBool());
    EXPECT_EQ(cls->getStatic("numPlayers").asInt(), 1);
    EXPECT_EQ(cls->getStatic("numAvatars").asInt(), 0);

    // The arguments are the id and the keyboard scheme; the controls' name is built from the id,
    // here 3.
    Dynamic slot = cls->create({3, Classes::find("KeyboardScheme")->getStatic("None")});
    ASSERT_TRUE(slot.as<PlayerSettings>());
    EXPECT_EQ(slot.get("controls").get("name").str(), "player3");
    EXPECT_EQ(cls->getStatic("numPlayers").asInt(), 1);  // creating a slot does not count it

    // Values set by name are fitted to the field's type: a string is no slot and leaves null, and
    // 2.7 is stored as 2.
    cls->setStatic("player2", "not a slot");
    EXPECT_TRUE(cls->getStatic("player2").isNull());
    cls->setStatic("numAvatars", 2.7);
    EXPECT_EQ(PlayerSettings::numAvatars, 2);
    // Puts the counter back to the 0 this test found.
    PlayerSettings::numAvatars = 0;
}

}  // namespace
