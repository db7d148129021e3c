/*
 * Tests the action set that turns key and gamepad input into named controls. Tests of live states
 * inject a key or button, run one pre-update pass and then read the actions, because pressed and
 * released states last a single pass. Tests of bindings compare the inputs bound to a control on
 * one device instead. The key map in ClientPrefs and the keyboard in FlxG are shared by the whole
 * process, so the fixture resets both before and after a test, while each test builds its own
 * Controls.
 */
#include "ClientPrefs.h"
#include "Controls.h"

#include "core/ClassInfo.h"
#include "core/Function.h"
#include "flixel/FlxG.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "host/FrameHooks.h"
#include "platform/InputInjector.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using B = FlxGamepadInputID;

class ControlsTest : public ::testing::Test {
protected:
    // Preferences are restored before a test builds its Controls, since a solo scheme takes its
    // keys from them. The closing tick runs one pass on the cleared keyboard, so no press is left
    // over.
    void SetUp() override {
        ClientPrefs::resetToDefaults();
        FlxG::keys->reset();
        tick();
    }
    // Pads are detached here rather than in the tests, so a failed ASSERT cannot leave one
    // attached for the next test. The tick lets the input code see the removal.
    void TearDown() override {
        for (int h : pads) InputInjector::detachPad(h);
        FlxG::keys->reset();
        tick();
        ClientPrefs::resetToDefaults();
    }
    // One pass stands for one frame of 1/60 second. Input is injected before it and the actions
    // are read after it; a second pass turns "just pressed" into plain "held".
    static void tick() { FrameHooks::runPreUpdate(1.0 / 60); }
    static void press(int key) {
        InputInjector::keyDown(key);
        tick();
    }
    static void release(int key) {
        InputInjector::keyUp(key);
        tick();
    }
    static std::vector<int> keysOf(Controls& c, Control control) {
        return c.getInputsFor(control, Device::keys())->items;
    }
    // Trigger codes as used below: 1 is held, 2 just pressed, -1 just released.
    static std::vector<int> triggers(const Controls::Action& a) {
        std::vector<int> out;
        for (const auto& in : a->inputs->items) out.push_back(in->trigger);
        return out;
    }
    std::vector<int> pads;
};

// The order is that of digitalActions and byName, which the first test compares by index.
// Directions run up, left, right, down, first held, then pressed, then released: 12 for menus and
// 12 for notes. The four single actions follow, 28 in total.
const char* const kActionNames[] = {
    "ui_up",
    "ui_left",
    "ui_right",
    "ui_down",
    "ui_up-press",
    "ui_left-press",
    "ui_right-press",
    "ui_down-press",
    "ui_up-release",
    "ui_left-release",
    "ui_right-release",
    "ui_down-release",
    "note_up",
    "note_left",
    "note_right",
    "note_down",
    "note_up-press",
    "note_left-press",
    "note_right-press",
    "note_down-press",
    "note_up-release",
    "note_left-release",
    "note_right-release",
    "note_down-release",
    "accept",
    "back",
    "pause",
    "reset",
};

// Same order as the action names, with _P for pressed and _R for released. The test reads them
// through Dynamic, so each must be a property the class offers by name.
const char* const kProps[] = {
    "UI_UP",       "UI_LEFT",      "UI_RIGHT",    "UI_DOWN",     "UI_UP_P",      "UI_LEFT_P",   "UI_RIGHT_P",
    "UI_DOWN_P",   "UI_UP_R",      "UI_LEFT_R",   "UI_RIGHT_R",  "UI_DOWN_R",    "NOTE_UP",     "NOTE_LEFT",
    "NOTE_RIGHT",  "NOTE_DOWN",    "NOTE_UP_P",   "NOTE_LEFT_P", "NOTE_RIGHT_P", "NOTE_DOWN_P", "NOTE_UP_R",
    "NOTE_LEFT_R", "NOTE_RIGHT_R", "NOTE_DOWN_R", "ACCEPT",      "BACK",         "PAUSE",       "RESET",
};

TEST_F(ControlsTest, NewSetHasTwentyEightUnboundActions) {
    auto c = make<Controls>("test");
    EXPECT_EQ(c->name, "test");
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::none());
    EXPECT_TRUE(c->gamepadsAdded->empty());
    ASSERT_EQ(c->digitalActions->length(), 28);
    ASSERT_EQ(c->byName->size(), 28);
    for (int i = 0; i < 28; ++i) {
        EXPECT_EQ(c->digitalActions->at(i)->name, kActionNames[i]);
        EXPECT_EQ(c->byName->entries()[static_cast<size_t>(i)].first, kActionNames[i]);
        EXPECT_TRUE(c->digitalActions->at(i)->inputs->empty());
    }
    Dynamic d(c);
    // A is one of the default menu keys, so holding it shows that a set made without a scheme
    // binds nothing.
    press(FlxKey::A);
    for (const char* p : kProps) {
        EXPECT_TRUE(d.get(p).isBool()) << p;
        EXPECT_FALSE(d.get(p).asBool()) << p;
    }
}

TEST_F(ControlsTest, HeldPressedReleasedAndOneShotActions) {
    auto c = make<Controls>("test");
    c->bindKeys(Control::UI_LEFT, newArray<int>({FlxKey::J}));
    c->bindKeys(Control::ACCEPT, newArray<int>({FlxKey::K}));
    Dynamic d(c);
    struct Step {
        int key;
        bool down;
        bool held, pressed, released, accept;
    };
    // Row by row: J goes down and is held and pressed; a frame later it is only held; on release
    // only released is true; then nothing. K stays down for two frames, yet accept fires on the
    // first alone.
    const Step steps[] = {
        {FlxKey::J, true, true, true, false, false},   {FlxKey::NONE, false, true, false, false, false},
        {FlxKey::J, false, false, false, true, false}, {FlxKey::NONE, false, false, false, false, false},
        {FlxKey::K, true, false, false, false, true},  {FlxKey::NONE, false, false, false, false, false},
    };
    int n = 0;
    for (const auto& s : steps) {
        if (s.key == FlxKey::NONE) tick();
        else s.down ? press(s.key) : release(s.key);
        EXPECT_EQ(c->get_UI_LEFT(), s.held) << n;
        EXPECT_EQ(c->get_UI_LEFT_P(), s.pressed) << n;
        EXPECT_EQ(c->get_UI_LEFT_R(), s.released) << n;
        EXPECT_EQ(d.get("UI_LEFT_P").asBool(), s.pressed) << n;
        EXPECT_EQ(c->get_ACCEPT(), s.accept) << n;
        EXPECT_EQ(c->checkByName("accept"), s.accept) << n;
        ++n;
    }
    EXPECT_FALSE(c->checkByName("no_such_action"));
}

TEST_F(ControlsTest, ActionOfAControlIsItsHeldOrOnlyAction) {
    auto c = make<Controls>("test");
    EXPECT_EQ(c->getActionFromControl(Control::ACCEPT), c->_accept);
    EXPECT_EQ(c->getActionFromControl(Control::NOTE_DOWN), c->_note_down);
    EXPECT_EQ(c->getActionFromControl(Control::UI_RIGHT), c->_ui_right);
    std::vector<std::string> visited;
    // The callback gets the state each action is bound with: a direction yields three actions with
    // 1, 2 and -1, in that order, while a single action such as pause yields one with 2.
    c->forEachBound(Control::NOTE_UP, [&](const Controls::Action& a, int state) {
        visited.push_back(a->name + ":" + std::to_string(state));
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"note_up:1", "note_up-press:2", "note_up-release:-1"}));
    visited.clear();
    c->forEachBound(Control::PAUSE, [&](const Controls::Action& a, int state) {
        visited.push_back(a->name + ":" + std::to_string(state));
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"pause:2"}));
}

TEST_F(ControlsTest, SoloFollowsTheKeyMapAndSkipsNoKey) {
    // The -1 stands for no key, so the two-entry list gives one input per action. The map is
    // changed before construction because the constructor binds from it.
    ClientPrefs::keyBinds->set("ui_left", newArray<int>({37, -1}));
    auto c = make<Controls>("test", KeyboardScheme::solo());
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::solo());
    for (const auto& a : {c->_ui_left, c->_ui_leftP, c->_ui_leftR}) {
        ASSERT_EQ(a->inputs->length(), 1) << a->name;
        EXPECT_EQ(a->inputs->at(0)->inputID, 37);
    }
    EXPECT_EQ(triggers(c->_ui_left), std::vector<int>{1});
    EXPECT_EQ(triggers(c->_ui_leftP), std::vector<int>{2});
    EXPECT_EQ(triggers(c->_ui_leftR), std::vector<int>{-1});
    EXPECT_EQ(keysOf(*c, Control::ACCEPT), (std::vector<int>{32, 13}));
    EXPECT_EQ(keysOf(*c, Control::RESET), std::vector<int>{82});

    // Rebinding: the old key stops firing, the new one fires.
    ClientPrefs::keyBinds->get("accept")->setAt(0, FlxKey::L);
    // Setting the scheme again rereads the changed map. With the default reset the earlier inputs
    // go first, which is why SPACE no longer accepts.
    c->setKeyboardScheme(KeyboardScheme::solo());
    press(FlxKey::SPACE);
    EXPECT_FALSE(c->get_ACCEPT());
    press(FlxKey::L);
    EXPECT_TRUE(c->get_ACCEPT());

    // Without reset the earlier inputs stay beside the new scheme's.
    c->setKeyboardScheme(KeyboardScheme::duo(false), false);
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::duo(false));
    EXPECT_EQ(keysOf(*c, Control::ACCEPT), (std::vector<int>{FlxKey::L, 13, FlxKey::O}));
}

TEST_F(ControlsTest, DuoLayouts) {
    struct Row {
        Control control;
        std::vector<int> first, second;
    };
    // The numbers are key IDs: 87, 83, 65, 68 are W, S, A, D and 38, 40, 37, 39 the arrows. The
    // two halves share no key, so two sets can run on one keyboard.
    const Row rows[] = {
        {Control::UI_UP, {87}, {38}},     {Control::UI_DOWN, {83}, {40}},    {Control::UI_LEFT, {65}, {37}},
        {Control::UI_RIGHT, {68}, {39}},  {Control::NOTE_UP, {87}, {38}},    {Control::NOTE_DOWN, {83}, {40}},
        {Control::NOTE_LEFT, {65}, {37}}, {Control::NOTE_RIGHT, {68}, {39}}, {Control::ACCEPT, {71, 90}, {79}},
        {Control::BACK, {72, 88}, {80}},  {Control::PAUSE, {49}, {13}},      {Control::RESET, {82}, {8}},
    };
    auto left = make<Controls>("a", KeyboardScheme::duo(true));
    auto right = make<Controls>("b", KeyboardScheme::duo(false));
    for (const auto& r : rows) {
        EXPECT_EQ(keysOf(*left, r.control), r.first);
        EXPECT_EQ(keysOf(*right, r.control), r.second);
    }
}

TEST_F(ControlsTest, SchemeMerging) {
    struct Case {
        KeyboardScheme current, merged, result;
    };
    // The rules in the rows: an unset scheme takes on the merged one, merging none changes
    // nothing, and two set schemes become custom even if they are equal.
    const Case cases[] = {
        {KeyboardScheme::none(), KeyboardScheme::solo(), KeyboardScheme::solo()},
        {KeyboardScheme::solo(), KeyboardScheme::solo(), KeyboardScheme::custom()},
        {KeyboardScheme::solo(), KeyboardScheme::none(), KeyboardScheme::solo()},
        {KeyboardScheme::duo(true), KeyboardScheme::none(), KeyboardScheme::duo(true)},
        {KeyboardScheme::custom(), KeyboardScheme::duo(false), KeyboardScheme::custom()},
    };
    for (const auto& k : cases) {
        auto c = make<Controls>("m");
        c->keyboardScheme = k.current;
        c->mergeKeyboardScheme(k.merged);
        EXPECT_EQ(c->keyboardScheme, k.result);
    }
}

TEST_F(ControlsTest, DuplicateKeysAndUnbinding) {
    auto c = make<Controls>("test");
    c->bindKeys(Control::BACK, newArray<int>({FlxKey::Q}));
    // Binding does not check for duplicates: Q is added a second time and -1 is skipped. One
    // unbind call then removes both inputs.
    c->bindKeys(Control::BACK, newArray<int>({FlxKey::Q, -1}));
    EXPECT_EQ(keysOf(*c, Control::BACK), (std::vector<int>{FlxKey::Q, FlxKey::Q}));
    c->unbindKeys(Control::BACK, newArray<int>({FlxKey::Q}));
    EXPECT_TRUE(c->_back->inputs->empty());
    // The bound list is a copy of the caller's.
    auto keys = newArray<int>({FlxKey::E});
    c->bindKeys(Control::UI_UP, keys);
    keys->setAt(0, FlxKey::T);
    EXPECT_EQ(keysOf(*c, Control::UI_UP), std::vector<int>{FlxKey::E});
}

TEST_F(ControlsTest, DefaultGamepadLayout) {
    int pad0 = InputInjector::attachPad("P0");
    int pad1 = InputInjector::attachPad("P1");
    pads = {pad0, pad1};
    // Attached pads are counted after a pass. The first gets ID 0, the second ID 1, and the
    // default layout below is bound to ID 0 alone.
    tick();
    ASSERT_EQ(FlxG::gamepads->get_numActiveGamepads(), 2);
    auto c = make<Controls>("pad", KeyboardScheme::solo());
    c->addDefaultGamepad(0);
    EXPECT_EQ(c->gamepadsAdded->items, std::vector<int>{0});

    InputInjector::padButton(pad1, B::A, true);
    tick();
    EXPECT_FALSE(c->get_ACCEPT());  // another pad
    InputInjector::padButton(pad0, B::A, true);
    tick();
    EXPECT_TRUE(c->get_ACCEPT());
    EXPECT_TRUE(c->get_NOTE_DOWN_P());
    EXPECT_TRUE(c->get_NOTE_DOWN());
    tick();
    EXPECT_FALSE(c->get_ACCEPT());
    EXPECT_TRUE(c->get_NOTE_DOWN());
    InputInjector::padButton(pad0, B::A, false);
    InputInjector::padButton(pad0, B::START, true);
    tick();
    EXPECT_TRUE(c->get_ACCEPT());
    EXPECT_TRUE(c->get_PAUSE());
    InputInjector::padButton(pad0, B::START, false);

    // On SDL sticks a negative Y is up. The left stick moves both menus and notes; the right one,
    // tried next, reaches the notes alone.
    InputInjector::padAxis(pad0, SDL_CONTROLLER_AXIS_LEFTY, -1);
    tick();
    EXPECT_TRUE(c->get_UI_UP());
    EXPECT_TRUE(c->get_NOTE_UP());
    InputInjector::padAxis(pad0, SDL_CONTROLLER_AXIS_LEFTY, 0);
    InputInjector::padAxis(pad0, SDL_CONTROLLER_AXIS_RIGHTY, -1);
    tick();
    EXPECT_FALSE(c->get_UI_UP());
    EXPECT_TRUE(c->get_NOTE_UP());

    EXPECT_EQ(c->getInputsFor(Control::NOTE_LEFT, Device::gamepad(0))->items,
              (std::vector<int>{B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT, B::RIGHT_STICK_DIGITAL_LEFT, B::X}));
    EXPECT_EQ(Controls::getDialogueName(c->_pause), "[ENTER]");  // the keyboard was bound first
    // The name comes from the first bound input: keyboard names stand in square brackets, pad
    // names in round ones, so a set without keys is needed to see the pad's.
    auto padOnly = make<Controls>("padOnly");
    padOnly->addDefaultGamepad(0);
    EXPECT_EQ(Controls::getDialogueName(padOnly->_pause), "(START)");
}

TEST_F(ControlsTest, RemovingGamepadsAndDevices) {
    auto c = make<Controls>("pad", KeyboardScheme::solo());
    c->addDefaultGamepad(0);
    c->addDefaultGamepad(1);
    // Without an ID the inputs of both pads go, but gamepadsAdded keeps its entries.
    c->removeGamepad();
    EXPECT_TRUE(c->getInputsFor(Control::ACCEPT, Device::gamepad(0))->empty());
    EXPECT_TRUE(c->getInputsFor(Control::ACCEPT, Device::gamepad(1))->empty());
    EXPECT_EQ(c->gamepadsAdded->items, (std::vector<int>{0, 1}));
    EXPECT_EQ(keysOf(*c, Control::ACCEPT), (std::vector<int>{32, 13}));

    c->addDefaultGamepad(0);
    c->removeGamepad(0);
    // Adding pad 0 again made the list {0, 1, 0}; removing it by ID takes out the first 0, which
    // leaves {1, 0}.
    EXPECT_EQ(c->gamepadsAdded->items, (std::vector<int>{1, 0}));
    EXPECT_TRUE(c->getInputsFor(Control::ACCEPT, Device::gamepad(0))->empty());

    c->addDefaultGamepad(2);
    c->removeDevice(Device::keys());
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::none());
    EXPECT_TRUE(keysOf(*c, Control::ACCEPT).empty());
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::gamepad(2))->items, (std::vector<int>{B::A, B::START}));
    c->removeButtons(c->_accept, 2, newArray<int>({B::START}));
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::gamepad(2))->items, std::vector<int>{B::A});
    c->removeDevice(Device::gamepad(2));
    EXPECT_TRUE(c->getInputsFor(Control::ACCEPT, Device::gamepad(2))->empty());
}

TEST_F(ControlsTest, CopyingSharesInputsAndMergesSchemes) {
    auto solo = make<Controls>("solo", KeyboardScheme::solo());
    solo->addDefaultGamepad(0);
    auto none = make<Controls>("none");
    none->copyFrom(solo, Device::keys());
    EXPECT_EQ(none->keyboardScheme, KeyboardScheme::solo());
    EXPECT_EQ(keysOf(*none, Control::ACCEPT), (std::vector<int>{32, 13}));
    EXPECT_TRUE(none->getInputsFor(Control::ACCEPT, Device::gamepad(0))->empty());
    EXPECT_EQ(none->_accept->inputs->at(0), solo->_accept->inputs->at(0));  // the same input object

    auto other = make<Controls>("other", KeyboardScheme::solo());
    solo->copyTo(other, Device::keys());
    EXPECT_EQ(other->keyboardScheme, KeyboardScheme::custom());

    auto all = make<Controls>("all");
    all->gamepadsAdded->push(3);
    all->copyFrom(solo);
    // The first copy turns none into solo, and the second merges solo with solo into custom. Pad 0
    // is already listed after the first, so {3, 0} stays.
    all->copyFrom(solo);  // no input twice, no id twice
    EXPECT_EQ(all->gamepadsAdded->items, (std::vector<int>{3, 0}));
    EXPECT_EQ(all->_accept->inputs->length(), solo->_accept->inputs->length());
    EXPECT_EQ(all->keyboardScheme, KeyboardScheme::custom());

    auto pads = make<Controls>("pads");
    pads->copyFrom(solo, Device::gamepad(0));
    pads->copyFrom(solo, Device::gamepad(0));
    // A copy for one device appends its pad ID each time, unlike the full copy above, so 0 appears
    // twice.
    EXPECT_EQ(pads->gamepadsAdded->items, (std::vector<int>{0, 0}));
    EXPECT_TRUE(keysOf(*pads, Control::ACCEPT).empty());
    EXPECT_EQ(pads->keyboardScheme, KeyboardScheme::none());
}

TEST_F(ControlsTest, ReplaceBindingAndDialogueNames) {
    auto c = make<Controls>("test", KeyboardScheme::solo());
    // Replacing a key by itself changes nothing; a null old key just adds the new one; otherwise
    // the old key is removed and the new one goes to the end, as in {32, 13, F} to {13, F, G}.
    c->replaceBinding(Control::ACCEPT, Device::keys(), 32, 32);
    EXPECT_EQ(keysOf(*c, Control::ACCEPT), (std::vector<int>{32, 13}));
    c->replaceBinding(Control::ACCEPT, Device::keys(), FlxKey::F, std::nullopt);
    EXPECT_EQ(keysOf(*c, Control::ACCEPT), (std::vector<int>{32, 13, FlxKey::F}));
    c->replaceBinding(Control::ACCEPT, Device::keys(), FlxKey::G, 32);
    EXPECT_EQ(keysOf(*c, Control::ACCEPT), (std::vector<int>{13, FlxKey::F, FlxKey::G}));
    c->replaceBinding(Control::BACK, Device::gamepad(1), B::B, std::nullopt);
    c->replaceBinding(Control::BACK, Device::gamepad(1), B::Y, B::B);
    EXPECT_EQ(c->getInputsFor(Control::BACK, Device::gamepad(1))->items, std::vector<int>{B::Y});

    // Only the held action's inputs are listed, appended to the given list.
    auto list = newArray<int>({99});
    EXPECT_EQ(c->getInputsFor(Control::UI_UP, Device::keys(), list)->items, (std::vector<int>{99, 87, 38}));

    ClientPrefs::keyBinds->set("accept", newArray<int>({13, 32}));
    c->setKeyboardScheme(KeyboardScheme::solo());
    EXPECT_EQ(Controls::getDialogueName(c->_accept), "[ENTER]");
    EXPECT_EQ(c->getDialogueNameFromToken("accept"), "[ENTER]");
    EXPECT_EQ(c->getDialogueNameFromToken("ui_left"), "[A]");
    c->_back->addKey(1000, 2);
    // The added key lands at the end, and the name is taken from the first input, so it is moved
    // to the front. Key 1000 has no name and shows as null.
    c->_back->inputs->insert(0, c->_back->inputs->pop());
    EXPECT_EQ(Controls::getDialogueName(c->_back), "[null]");
    c->_reset->inputs->insert(0, make<FlxActionInput>(FlxInputDevice::MOUSE, 0, 2));
    EXPECT_THROW(
        {
            try {
                Controls::getDialogueName(c->_reset);
            } catch (const RuntimeError& e) {
                EXPECT_EQ(std::string(e.what()), "unhandled device: MOUSE");
                throw;
            }
        },
        RuntimeError);
}

TEST_F(ControlsTest, EnumsAndMembersByName) {
    const ClassInfo* schemes = Classes::find("KeyboardScheme");
    ASSERT_TRUE(schemes);
    Dynamic duo = schemes->createEnum("Duo", {true});
    EXPECT_EQ(Conv<KeyboardScheme>::from(duo), KeyboardScheme::duo(true));
    EXPECT_THROW(schemes->createEnum("Duo", {}), RuntimeError);
    EXPECT_THROW(schemes->createEnum("Trio", {}), RuntimeError);
    EXPECT_THROW(Classes::find("Control")->createEnum("JUMP", {}), RuntimeError);
    EXPECT_THROW(Classes::find("Device")->createEnum("Gamepad", {}), RuntimeError);

    Dynamic c = Classes::find("Controls")->create({"byname", duo});
    ASSERT_TRUE(c.as<Controls>());
    EXPECT_EQ(c.get("keyboardScheme").toString(), duo.toString());
    EXPECT_EQ(c.as<Controls>()->getInputsFor(Control::ACCEPT, Device::keys())->items, (std::vector<int>{71, 90}));
    Dynamic accept = Classes::find("Control")->getStatic("ACCEPT");
    // Methods are fetched as values and called with an argument list; the static getDialogueName
    // is reached through the instance too.
    Dynamic action = c.get("getActionFromControl")({accept});
    EXPECT_EQ(action.as<FlxActionDigital>(), c.as<Controls>()->_accept.get());
    EXPECT_EQ(c.get("getDialogueName")({action}).str(), "[G]");
    Dynamic keys = c.get("getInputsFor")(
        {Classes::find("Control")->getStatic("BACK"), Classes::find("Device")->getStatic("Keys")});
    EXPECT_EQ(keys.toString(), "[72,88]");

    c.set("gamepadsAdded", newArray<int>({4}));
    EXPECT_EQ(c.as<Controls>()->gamepadsAdded->items, std::vector<int>{4});
    // A value of the wrong type leaves the action null. Reading ACCEPT then gives false instead of
    // failing, while writing ACCEPT throws.
    c.set("_accept", 5);
    EXPECT_FALSE(c.as<Controls>()->_accept);
    EXPECT_FALSE(c.get("ACCEPT").asBool());
    EXPECT_THROW(c.set("ACCEPT", true), RuntimeError);
}

}  // namespace
