// Key rebinding: the rows and highlights, moving past headers, the wait for a
// key with its 5 s limit, duplicates within one action, the reset row (the
// defaults stay the defaults), a gamepad, the controls applied and saved on
// leaving, and a song played with the new key.
#include "OptionsFixture.h"

#include "InputFormatter.h"
#include "options/ControlsSubState.h"

#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "host/FrameHooks.h"

namespace {

class ControlsSubStateTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        ControlsSubState::curSelected = 1;
        ControlsSubState::curAlt = false;
    }
    Ref<ControlsSubState> open(bool ready = true) { return overlay<ControlsSubState>(1, ready); }
    static Array<int> keys(const char* action) { return ClientPrefs::keyBinds->get(action); }
    static std::string shown(const Ref<ControlsSubState>& c, int k, bool alt = false) {
        return (alt ? c->grpInputsAlt : c->grpInputs)->at(k)->text;
    }
    // Starts waiting on the selected row.
    static void startWait() { press(FlxKey::ENTER); }
};

TEST_F(ControlsSubStateTest, RowsAndFirstHighlights) {
    auto c = open();
    ASSERT_EQ(c->optionShit->length(), 27);
    EXPECT_EQ(c->bindLength, 17);
    ASSERT_EQ(c->grpInputs->length(), 17);
    ASSERT_EQ(c->grpInputsAlt->length(), 17);
    const char* labels[] = {
        "NOTES", "Left",  "Down", "Up",    "Right",  "",      "UI",    "Left", "Down",
        "Up",    "Right", "",     "Reset", "Accept", "Back",  "Pause", "",     "VOLUME",
        "Mute",  "Up",    "Down", "",      "DEBUG",  "Key 1", "Key 2", "",     "Reset to Default Keys"};
    for (int i = 0; i < 27; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c->grpOptions->memberAt(i)->text, labels[i]);
        bool selectable = !c->unselectableCheck(i);
        double alpha = c->grpOptions->memberAt(i)->alpha;
        EXPECT_DOUBLE_EQ(alpha, !selectable ? 1 : (i == 1 ? 1 : 0.6));
    }
    EXPECT_EQ(shown(c, 0), "A");
    EXPECT_EQ(shown(c, 0, true), InputFormatter::getKeyName(37));
    EXPECT_EQ(shown(c, 10, true), InputFormatter::getKeyName(27));  // back: ESCAPE
    EXPECT_EQ(shown(c, 15), "7");
    EXPECT_EQ(shown(c, 15, true), "---");
    for (int k = 0; k < 17; ++k) {
        EXPECT_DOUBLE_EQ(c->grpInputs->at(k)->alpha, k == 0 ? 1 : 0.6);
        EXPECT_DOUBLE_EQ(c->grpInputsAlt->at(k)->alpha, 0.6);
    }
    // The selected row rests at y 300; the texts follow their rows.
    step(30);
    EXPECT_NEAR(c->grpOptions->memberAt(1)->y, 300, 1);
    EXPECT_NEAR(c->grpInputs->at(0)->x, c->grpOptions->memberAt(1)->x + 400, 1e-6);
    EXPECT_NEAR(c->grpInputsAlt->at(0)->y, c->grpOptions->memberAt(1)->y - 55, 1e-6);
}

TEST_F(ControlsSubStateTest, MovingSkipsHeadersAndBlanks) {
    auto c = open();
    press(FlxKey::UP);  // row 1 -> wraps past row 0 to the reset row
    EXPECT_EQ(ControlsSubState::curSelected, 26);
    press(FlxKey::DOWN);  // 26 -> 0 (header) -> 1
    EXPECT_EQ(ControlsSubState::curSelected, 1);
    for (int i = 0; i < 3; ++i) press(FlxKey::DOWN);
    EXPECT_EQ(ControlsSubState::curSelected, 4);
    press(FlxKey::DOWN);  // past the blank and "UI"
    EXPECT_EQ(ControlsSubState::curSelected, 7);
    EXPECT_EQ(c->getInputTextNum(), 4);
    press(FlxKey::RIGHT);  // the alternate column
    EXPECT_TRUE(ControlsSubState::curAlt);
    EXPECT_DOUBLE_EQ(c->grpInputsAlt->at(4)->alpha, 1);
    EXPECT_DOUBLE_EQ(c->grpInputs->at(4)->alpha, 0.6);

    // Leaving and opening again returns to the same row and column.
    press(FlxKey::ESCAPE);
    step(2);
    auto again = overlay<ControlsSubState>(1);
    EXPECT_EQ(ControlsSubState::curSelected, 7);
    EXPECT_TRUE(ControlsSubState::curAlt);
    EXPECT_DOUBLE_EQ(again->grpInputsAlt->at(4)->alpha, 1);
    // A row left on a header moves on to a selectable one.
    ControlsSubState::curSelected = 6;
    again->changeSelection();
    EXPECT_EQ(ControlsSubState::curSelected, 7);
}

TEST_F(ControlsSubStateTest, RebindingWaitsForOneKey) {
    auto c = open();
    startWait();
    EXPECT_TRUE(c->rebindingKey);
    EXPECT_DOUBLE_EQ(c->grpInputs->at(0)->alpha, 0);  // hidden while waiting
    press(FlxKey::J);
    EXPECT_FALSE(c->rebindingKey);
    EXPECT_EQ(keys("note_left")->at(0), FlxKey::J);
    EXPECT_EQ(keys("note_left")->at(1), 37);
    EXPECT_EQ(shown(c, 0), "J");
    EXPECT_DOUBLE_EQ(c->grpInputs->at(0)->alpha, 1);
    EXPECT_TRUE(traced("Reloaded keys: "));
    EXPECT_EQ(sounds()["confirmMenu"], 1);

    // The alternate key as the primary one: the alternate goes.
    startWait();
    press(FlxKey::LEFT);
    EXPECT_EQ(keys("note_left")->at(0), 37);
    EXPECT_EQ(keys("note_left")->at(1), -1);
    EXPECT_EQ(shown(c, 0, true), "---");
    // Another action's key is accepted as it is.
    startWait();
    press(FlxKey::S);
    EXPECT_EQ(keys("note_left")->at(0), FlxKey::S);
    EXPECT_EQ(keys("note_down")->at(0), FlxKey::S);
    // The BACK key binds instead of leaving.
    startWait();
    press(FlxKey::ESCAPE);
    EXPECT_EQ(keys("note_left")->at(0), FlxKey::ESCAPE);
    EXPECT_TRUE(FlxG::state->subState);
    // The defaults never moved.
    EXPECT_EQ(ClientPrefs::defaultKeys->get("note_left")->at(0), 65);
    EXPECT_EQ(ClientPrefs::defaultKeys->get("note_left")->at(1), 37);
}

TEST_F(ControlsSubStateTest, AWaitEndsAfterFiveSeconds) {
    auto c = open();
    startWait();
    sounds();
    step(5 * 60 - 2);  // 4.98 s of waiting
    EXPECT_TRUE(c->rebindingKey);
    step(2);
    EXPECT_FALSE(c->rebindingKey);
    EXPECT_DOUBLE_EQ(c->bindingTime, 0);
    EXPECT_DOUBLE_EQ(c->grpInputs->at(0)->alpha, 1);
    EXPECT_EQ(sounds()["scrollMenu"], 1);
    EXPECT_EQ(keys("note_left")->at(0), 65);

    // A key in the frame that crosses 5 s is stored, with both sounds.
    startWait();
    step(5 * 60 - 1);  // 5 s less a rounding: the next frame crosses
    ASSERT_TRUE(c->rebindingKey);
    sounds();
    InputInjector::keyDown(FlxKey::K);
    step();
    auto played = sounds();
    EXPECT_EQ(played["confirmMenu"], 1);
    EXPECT_EQ(played["scrollMenu"], 1);
    EXPECT_EQ(keys("note_left")->at(0), FlxKey::K);
    InputInjector::keyUp(FlxKey::K);
    step();
}

TEST_F(ControlsSubStateTest, AcceptWaitsForTheFirstFiveUpdates) {
    auto c = open(false);
    startWait();
    EXPECT_FALSE(c->rebindingKey);
    step(3);
    startWait();
    EXPECT_TRUE(c->rebindingKey);
}

// The reset row gives fresh copies: rebinding after a reset leaves the
// defaults as they were at start-up.
TEST_F(ControlsSubStateTest, ResetRestoresTheRealDefaults) {
    auto c = open();
    startWait();
    press(FlxKey::J);
    press(FlxKey::UP);  // to the reset row
    ASSERT_EQ(ControlsSubState::curSelected, 26);
    sounds();
    press(FlxKey::ENTER);
    EXPECT_EQ(keys("note_left")->at(0), 65);
    EXPECT_EQ(shown(c, 0), "A");
    EXPECT_EQ(ControlsSubState::curSelected, 26);
    auto played = sounds();
    EXPECT_EQ(played["scrollMenu"], 1);
    EXPECT_EQ(played["confirmMenu"], 1);
    for (const auto& [action, list] : *ClientPrefs::keyBinds) {
        SCOPED_TRACE(action);
        Array<int> def = ClientPrefs::defaultKeys->get(action);
        EXPECT_NE(list.get(), def.get());
        EXPECT_EQ(list->items, def->items);
    }
    EXPECT_EQ(ClientPrefs::keyBinds->keys().size(), 17u);

    press(FlxKey::DOWN);  // row 1 again
    startWait();
    press(FlxKey::L);
    EXPECT_EQ(keys("note_left")->at(0), FlxKey::L);
    EXPECT_EQ(ClientPrefs::defaultKeys->get("note_left")->at(0), 65);
    press(FlxKey::UP);
    press(FlxKey::ENTER);
    EXPECT_EQ(keys("note_left")->at(0), 65);
}

TEST_F(ControlsSubStateTest, LeavingAppliesAndSavesTheMap) {
    auto c = open();
    press(FlxKey::DOWN);  // note_down
    startWait();
    press(FlxKey::K);
    // Until the overlay is left, its own keys stay as they were.
    press(FlxKey::UP);
    EXPECT_EQ(ControlsSubState::curSelected, 1);
    press(FlxKey::ESCAPE);
    step(2);
    EXPECT_FALSE(FlxG::state->subState);
    reload();
    EXPECT_EQ(keys("note_down")->at(0), FlxKey::K);
    EXPECT_EQ(keys("note_left")->at(0), 65);
}

// Bindings hold keyboard keys only: a gamepad drives the screen but a pad
// button pressed while waiting binds nothing, and the wait runs out.
TEST_F(ControlsSubStateTest, AGamepadMovesButBindsNoPadButton) {
    int pad = InputInjector::attachPad();
    if (pad < 0) GTEST_SKIP() << "no virtual joystick";
    FrameHooks::runPreUpdate(1.0 / 60);
    ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 1);
    PlayerSettings::reset();
    PlayerSettings::init();
    auto c = open();
    auto button = [&](int id) {
        InputInjector::padButton(pad, id, true);
        step();
        InputInjector::padButton(pad, id, false);
        step();
    };
    button(FlxGamepadInputID::DPAD_DOWN);
    EXPECT_EQ(ControlsSubState::curSelected, 2);
    button(FlxGamepadInputID::A);
    ASSERT_TRUE(c->rebindingKey);
    Array<int> before = keys("note_down")->copy();
    button(FlxGamepadInputID::X);
    button(FlxGamepadInputID::A);
    EXPECT_TRUE(c->rebindingKey);
    step(5 * 60);
    EXPECT_FALSE(c->rebindingKey);
    EXPECT_EQ(keys("note_down")->items, before->items);
    // The keyboard still binds after a pad moved the cursor.
    button(FlxGamepadInputID::A);
    press(FlxKey::H);
    EXPECT_EQ(keys("note_down")->at(0), FlxKey::H);
    // Leaving rebinds the keyboard; the pad keeps working.
    button(FlxGamepadInputID::B);
    step(2);
    EXPECT_FALSE(FlxG::state->subState);
    press(FlxKey::ENTER);
    ASSERT_TRUE(FlxG::state->subState);
    step(6);
    button(FlxGamepadInputID::DPAD_DOWN);
    EXPECT_EQ(ControlsSubState::curSelected, 3);
    InputInjector::detachPad(pad);
}

TEST_F(ControlsSubStateTest, ASongPlaysWithTheNewKey) {
    open();
    startWait();
    press(FlxKey::J);  // note_left primary
    press(FlxKey::ESCAPE);
    step(2);

    Dynamic song = Song::loadFromJson("tutorial", "tutorial");
    Dynamic sections = song.get("notes");
    for (int i = 0; i < sections.length(); ++i) sections.at(i).set("sectionNotes", Dynamic(newDynArray()));
    PlayState::SONG = song;
    auto play = start<PlayState>();
    ASSERT_TRUE(play);
    for (int i = 0; i < 600 && play->flow.startingSong; ++i) step();
    ASSERT_FALSE(play->flow.startingSong);
    step(10);

    auto note = [&](int lane) {
        auto n = make<Note>(FlxG::sound->music->get_time(), lane, nullptr, false);
        n->mustPress = true;
        n->canBeHit = true;
        play->lanes.notes->add(n);
        return n;
    };
    Ref<Note> left = note(0);
    InputInjector::keyDown(FlxKey::J);
    step();
    InputInjector::keyUp(FlxKey::J);
    step();
    EXPECT_TRUE(left->wasGoodHit);
    // The old key no longer plays the lane.
    ClientPrefs::ghostTapping = false;
    Ref<Note> again = note(0);
    int misses = play->score.songMisses;
    InputInjector::keyDown(FlxKey::A);
    step();
    InputInjector::keyUp(FlxKey::A);
    step();
    EXPECT_FALSE(again->wasGoodHit);
    EXPECT_EQ(play->score.songMisses, misses);  // A now feeds no lane at all
}

}  // namespace
