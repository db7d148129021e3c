#pragma once
// One player's input: 28 named digital actions over the twelve logical
// controls. A direction control feeds three actions (held, just pressed, just
// released); RESET, ACCEPT, BACK and PAUSE one each (just pressed). Keys come
// from a keyboard scheme, buttons from gamepad layouts; every binding
// operation walks a control's actions in the order of actionsOf.
//
// Choices where callers never go:
//  - checkByName with a name that is not an action's reads false.
//  - getDialogueName of an action without inputs gives "".
//  - Solo binds nothing for a control whose keyBinds entry is missing.
//  - init() has no action manager to register the sets with (they are read
//    directly), so it does nothing.
#include "core/Array.h"
#include "core/Convert.h"
#include "core/Map.h"
#include "core/Reflect.h"
#include "flixel/input/actions/FlxActionDigital.h"
#include "flixel/input/actions/FlxActionSet.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class Control {
    UI_UP,
    UI_LEFT,
    UI_RIGHT,
    UI_DOWN,
    NOTE_UP,
    NOTE_LEFT,
    NOTE_RIGHT,
    NOTE_DOWN,
    RESET,
    ACCEPT,
    BACK,
    PAUSE
};
REFLECT_ENUM_DECL(Control)

// Solo: bound from ClientPrefs.keyBinds; Duo(first): a fixed two-player layout
// (true the letters W A S D, false the arrows); None and Custom bind nothing.
struct KeyboardScheme {
    enum Kind : int { Solo, Duo, None, Custom };
    Kind kind = None;
    bool duoFirst = false;

    static KeyboardScheme solo() { return {Solo, false}; }
    static KeyboardScheme duo(bool first) { return {Duo, first}; }
    static KeyboardScheme none() { return {None, false}; }
    static KeyboardScheme custom() { return {Custom, false}; }
    bool operator==(const KeyboardScheme& o) const { return kind == o.kind && (kind != Duo || duoFirst == o.duoFirst); }
};
// The by-name enum "KeyboardScheme" (Solo, Duo(Bool), None, Custom).
const ClassInfo& keyboardSchemeClass();

// Keys: the keyboard; Gamepad(id): one gamepad by its engine index.
struct Device {
    enum Kind : int { Keys, Gamepad };
    Kind kind = Keys;
    int id = 0;

    static Device keys() { return {Keys, 0}; }
    static Device gamepad(int id) { return {Gamepad, id}; }
    bool operator==(const Device& o) const { return kind == o.kind && (kind != Gamepad || id == o.id); }
};
// The by-name enum "Device" (Keys, Gamepad(Int)).
const ClassInfo& deviceClass();

// By-name conversions: an enum value of the right class (or its index);
// anything else gives None, or no device.
template <>
struct Conv<KeyboardScheme> {
    static KeyboardScheme from(const Dynamic& d);
    static Dynamic to(const KeyboardScheme& v);
};
template <>
struct Conv<std::optional<Device>> {
    static std::optional<Device> from(const Dynamic& d);
    static Dynamic to(const std::optional<Device>& v);
};

class Controls : public FlxActionSet {
    REFLECT_CLASS_DECL(Controls)
public:
    using Action = Ref<FlxActionDigital>;
    using KeyList = Array<int>;
    // A layout: controls with their buttons, bound in this order.
    using ButtonMap = std::vector<std::pair<Control, std::vector<int>>>;

    explicit Controls(const std::string& name, KeyboardScheme scheme = KeyboardScheme::none());

    Action _ui_up, _ui_left, _ui_right, _ui_down;
    Action _ui_upP, _ui_leftP, _ui_rightP, _ui_downP;
    Action _ui_upR, _ui_leftR, _ui_rightR, _ui_downR;
    Action _note_up, _note_left, _note_right, _note_down;
    Action _note_upP, _note_leftP, _note_rightP, _note_downP;
    Action _note_upR, _note_leftR, _note_rightR, _note_downR;
    Action _accept, _back, _pause, _reset;
    Map<std::string, Action> byName;
    Array<int> gamepadsAdded;
    KeyboardScheme keyboardScheme;

    bool get_UI_UP() { return checkAction(_ui_up); }
    bool get_UI_LEFT() { return checkAction(_ui_left); }
    bool get_UI_RIGHT() { return checkAction(_ui_right); }
    bool get_UI_DOWN() { return checkAction(_ui_down); }
    bool get_UI_UP_P() { return checkAction(_ui_upP); }
    bool get_UI_LEFT_P() { return checkAction(_ui_leftP); }
    bool get_UI_RIGHT_P() { return checkAction(_ui_rightP); }
    bool get_UI_DOWN_P() { return checkAction(_ui_downP); }
    bool get_UI_UP_R() { return checkAction(_ui_upR); }
    bool get_UI_LEFT_R() { return checkAction(_ui_leftR); }
    bool get_UI_RIGHT_R() { return checkAction(_ui_rightR); }
    bool get_UI_DOWN_R() { return checkAction(_ui_downR); }
    bool get_NOTE_UP() { return checkAction(_note_up); }
    bool get_NOTE_LEFT() { return checkAction(_note_left); }
    bool get_NOTE_RIGHT() { return checkAction(_note_right); }
    bool get_NOTE_DOWN() { return checkAction(_note_down); }
    bool get_NOTE_UP_P() { return checkAction(_note_upP); }
    bool get_NOTE_LEFT_P() { return checkAction(_note_leftP); }
    bool get_NOTE_RIGHT_P() { return checkAction(_note_rightP); }
    bool get_NOTE_DOWN_P() { return checkAction(_note_downP); }
    bool get_NOTE_UP_R() { return checkAction(_note_upR); }
    bool get_NOTE_LEFT_R() { return checkAction(_note_leftR); }
    bool get_NOTE_RIGHT_R() { return checkAction(_note_rightR); }
    bool get_NOTE_DOWN_R() { return checkAction(_note_downR); }
    bool get_ACCEPT() { return checkAction(_accept); }
    bool get_BACK() { return checkAction(_back); }
    bool get_PAUSE() { return checkAction(_pause); }
    bool get_RESET() { return checkAction(_reset); }

    bool checkByName(const std::string& name);
    // The held action of a direction control, the only action of the others.
    Action getActionFromControl(Control control);
    // The control's actions with the trigger state their inputs get.
    std::vector<std::pair<Action, int>> actionsOf(Control control);
    void forEachBound(Control control, const std::function<void(const Action&, int)>& func);
    void update() override;

    // Keyboard.
    void setKeyboardScheme(KeyboardScheme scheme, bool reset = true);
    void bindKeys(Control control, const KeyList& keys);
    void unbindKeys(Control control, const KeyList& keys);
    static void addKeys(const Action& action, const KeyList& keys, int state);
    static void removeKeys(const Action& action, const KeyList& keys);
    void removeKeyboard();
    void mergeKeyboardScheme(KeyboardScheme scheme);

    // Gamepads.
    static ButtonMap defaultGamepadLayout();
    void addDefaultGamepad(int id);
    void addGamepad(int id, const ButtonMap& buttons);
    void addGamepadLiteral(int id, const ButtonMap& buttons);
    void bindButtons(Control control, int id, const Array<int>& buttons);
    void unbindButtons(Control control, int id, const Array<int>& buttons);
    static void addButtons(const Action& action, const Array<int>& buttons, int state, int id);
    static void removeButtons(const Action& action, int id, const Array<int>& buttons);
    void removeGamepad(int id = -1);
    void removeDevice(Device device);
    void copyFrom(const Ref<Controls>& other, std::optional<Device> device = std::nullopt);
    void copyTo(const Ref<Controls>& other, std::optional<Device> device = std::nullopt);
    void replaceBinding(Control control, Device device, std::optional<int> toAdd, std::optional<int> toRemove);
    Array<int> getInputsFor(Control control, Device device, Array<int> list = nullptr);
    static bool isDevice(const Ref<FlxActionInput>& input, Device device);
    static bool isGamepad(const Ref<FlxActionInput>& input, int id);
    // "[KEY]" or "(BUTTON)" of the action's first input.
    static std::string getDialogueName(const Action& action);
    std::string getDialogueNameFromToken(const std::string& token);
    static void init();

private:
    static bool checkAction(const Action& a) { return a && a->check(); }
};
