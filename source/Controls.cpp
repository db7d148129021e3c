/*
 * Binds keys and gamepad buttons to a fixed set of named actions and moves those bindings between
 * sets. The constructor creates the actions from one table; actionsOf then maps a control either
 * to three of them (held, just pressed, just released) or to a single one, and binding and
 * unbinding both loop over that result, so the actions of a direction stay alike. Keyboard schemes
 * and gamepad layouts are tables fed through bindKeys and bindButtons. The reflection blocks
 * expose the class and its enums by name and convert dynamic values before calling the typed
 * methods.
 */
#include "Controls.h"

#include "ClientPrefs.h"
#include "core/ClassInfo.h"
#include "core/Function.h"
#include "core/Trace.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/actions/FlxInputDevice.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/keyboard/FlxKey.h"

#include <algorithm>
#include <cctype>

namespace {

// Trigger states passed along with each key or button. A direction's three actions receive the
// same inputs and differ only in this state, which is what tells "ui_up" from "ui_up-press".
constexpr int HELD = FlxInputState::PRESSED;
constexpr int PRESS = FlxInputState::JUST_PRESSED;
constexpr int RELEASE = FlxInputState::JUST_RELEASED;

using ActionMember = Controls::Action Controls::*;

// `field` is the reflected member name and `name` the action's own name, which is also its key in
// byName. The constructor and the reflection block loop over the table of these rows, so an action
// member without a row is neither created nor exposed.
struct ActionSpec {
    ActionMember member;
    const char* field;
    const char* name;
};

// Declaration order: the order of digitalActions and byName.
const ActionSpec kActions[] = {
    {&Controls::_ui_up, "_ui_up", "ui_up"},
    {&Controls::_ui_left, "_ui_left", "ui_left"},
    {&Controls::_ui_right, "_ui_right", "ui_right"},
    {&Controls::_ui_down, "_ui_down", "ui_down"},
    {&Controls::_ui_upP, "_ui_upP", "ui_up-press"},
    {&Controls::_ui_leftP, "_ui_leftP", "ui_left-press"},
    {&Controls::_ui_rightP, "_ui_rightP", "ui_right-press"},
    {&Controls::_ui_downP, "_ui_downP", "ui_down-press"},
    {&Controls::_ui_upR, "_ui_upR", "ui_up-release"},
    {&Controls::_ui_leftR, "_ui_leftR", "ui_left-release"},
    {&Controls::_ui_rightR, "_ui_rightR", "ui_right-release"},
    {&Controls::_ui_downR, "_ui_downR", "ui_down-release"},
    {&Controls::_note_up, "_note_up", "note_up"},
    {&Controls::_note_left, "_note_left", "note_left"},
    {&Controls::_note_right, "_note_right", "note_right"},
    {&Controls::_note_down, "_note_down", "note_down"},
    {&Controls::_note_upP, "_note_upP", "note_up-press"},
    {&Controls::_note_leftP, "_note_leftP", "note_left-press"},
    {&Controls::_note_rightP, "_note_rightP", "note_right-press"},
    {&Controls::_note_downP, "_note_downP", "note_down-press"},
    {&Controls::_note_upR, "_note_upR", "note_up-release"},
    {&Controls::_note_leftR, "_note_leftR", "note_left-release"},
    {&Controls::_note_rightR, "_note_rightR", "note_right-release"},
    {&Controls::_note_downR, "_note_downR", "note_down-release"},
    {&Controls::_accept, "_accept", "accept"},
    {&Controls::_back, "_back", "back"},
    {&Controls::_pause, "_pause", "pause"},
    {&Controls::_reset, "_reset", "reset"},
};

// Held, just-pressed and just-released actions of a direction control.
struct Direction {
    ActionMember held, press, release;
};

// An empty result means the control has one action only, and the callers then turn to singleOf.
std::optional<Direction> directionOf(Control c) {
    switch (c) {
    case Control::UI_UP: return Direction{&Controls::_ui_up, &Controls::_ui_upP, &Controls::_ui_upR};
    case Control::UI_LEFT: return Direction{&Controls::_ui_left, &Controls::_ui_leftP, &Controls::_ui_leftR};
    case Control::UI_RIGHT: return Direction{&Controls::_ui_right, &Controls::_ui_rightP, &Controls::_ui_rightR};
    case Control::UI_DOWN: return Direction{&Controls::_ui_down, &Controls::_ui_downP, &Controls::_ui_downR};
    case Control::NOTE_UP: return Direction{&Controls::_note_up, &Controls::_note_upP, &Controls::_note_upR};
    case Control::NOTE_LEFT: return Direction{&Controls::_note_left, &Controls::_note_leftP, &Controls::_note_leftR};
    case Control::NOTE_RIGHT:
        return Direction{&Controls::_note_right, &Controls::_note_rightP, &Controls::_note_rightR};
    case Control::NOTE_DOWN: return Direction{&Controls::_note_down, &Controls::_note_downP, &Controls::_note_downR};
    default: return std::nullopt;
    }
}

ActionMember singleOf(Control c) {
    switch (c) {
    case Control::RESET: return &Controls::_reset;
    case Control::ACCEPT: return &Controls::_accept;
    case Control::BACK: return &Controls::_back;
    // PAUSE lands here, and so does any control without a case in either switch; a new control
    // needs its own case or it will act as pause.
    default: return &Controls::_pause;
    }
}

bool listHas(const Array<int>& list, int v) { return list && list->contains(v); }

// The result is not null, even for a null list, and later changes to the caller's list do not
// reach it.
Array<int> copyList(const Array<int>& list) { return list ? list->copy() : newArray<int>(); }

// Calls fn(input) for each input of the action, last to first, so that fn may
// take the input out.
template <class F>
void eachInputBackward(const Controls::Action& action, F fn) {
    // An action that is null or has no input list is treated as having nothing to visit.
    if (!action || !action->inputs) return;
    for (int i = action->inputs->length() - 1; i >= 0; --i) {
        // The length is read again on each pass because fn may have taken out more than the
        // current input, leaving this index past the end.
        if (i >= action->inputs->length()) continue;
        // Holding a reference of its own keeps the input alive while fn takes it out of the list.
        Ref<FlxActionInput> input = action->inputs->at(i);
        if (input) fn(input);
    }
}

}  // namespace

// ---- Enums ---------------------------------------------------------------

REFLECT_ENUM(Control, "Control") {
    // getDialogueNameFromToken looks a control up by its upper-case name, so a new entry has to be
    // spelled in capitals to be found.
    for (const char* n : {"UI_UP", "UI_LEFT", "UI_RIGHT", "UI_DOWN", "NOTE_UP", "NOTE_LEFT", "NOTE_RIGHT", "NOTE_DOWN",
                          "RESET", "ACCEPT", "BACK", "PAUSE"})
        c.value(n);
}

// The order is binding: the conversions below use an entry's index directly as
// KeyboardScheme::Kind and back, so a new entry must stand at the same place in both.
REFLECT_ENUM_INFO(keyboardSchemeClass, "KeyboardScheme") {
    c.value("Solo");
    c.constructor("Duo", 1);
    c.value("None");
    c.value("Custom");
}

// As with the schemes, an entry's index is compared with Device's own kinds, so both orders must
// agree.
REFLECT_ENUM_INFO(deviceClass, "Device") {
    c.value("Keys");
    c.constructor("Gamepad", 1);
}

// Accepts a plain number as well as an enum value, and anything it can't use becomes the none
// scheme. A number carries no argument, so Duo given that way has duoFirst false and takes the
// second column of duoTable.
KeyboardScheme Conv<KeyboardScheme>::from(const Dynamic& d) {
    if (d.isNumber()) {
        int i = d.asInt();
        return i >= KeyboardScheme::Solo && i <= KeyboardScheme::Custom ? KeyboardScheme{KeyboardScheme::Kind(i), false}
                                                                        : KeyboardScheme::none();
    }
    auto* e = d.as<EnumValue>();
    // The enum class is compared because an index alone would let a value of some other enum pass
    // as a scheme.
    if (!e || &e->enumClass() != &keyboardSchemeClass()) return KeyboardScheme::none();
    KeyboardScheme s{KeyboardScheme::Kind(e->index()), false};
    if (s.kind == KeyboardScheme::Duo && !e->args().empty()) s.duoFirst = e->args()[0].asBool();
    return s;
}

Dynamic Conv<KeyboardScheme>::to(const KeyboardScheme& v) {
    // Duo is the one kind with an argument; it has to be passed on here or the choice of player
    // would be lost on the way back.
    if (v.kind == KeyboardScheme::Duo) return keyboardSchemeClass().createEnumByIndex(v.kind, {Dynamic(v.duoFirst)});
    return keyboardSchemeClass().createEnumByIndex(v.kind, Args());
}

// An empty result covers null as well as values of another type. What it means is up to the
// caller: copyFrom takes it as every device, while removeDevice and replaceBinding are then not
// called from the reflected methods.
std::optional<Device> Conv<std::optional<Device>>::from(const Dynamic& d) {
    auto* e = d.as<EnumValue>();
    if (!e || &e->enumClass() != &deviceClass()) return std::nullopt;
    // A gamepad value without its argument stands for pad 0.
    if (e->index() == Device::Gamepad) return Device::gamepad(e->args().empty() ? 0 : e->args()[0].asInt());
    return Device::keys();
}

Dynamic Conv<std::optional<Device>>::to(const std::optional<Device>& v) {
    // The counterpart of the empty case in `from`: no device travels as null.
    if (!v) return Dynamic();
    if (v->kind == Device::Gamepad) return deviceClass().createEnumByIndex(Device::Gamepad, {Dynamic(v->id)});
    return deviceClass().createEnumByIndex(Device::Keys, Args());
}

// ---- Actions ---------------------------------------------------------------

Controls::Controls(const std::string& name, KeyboardScheme scheme) : FlxActionSet(name) {
    // The scheme and the pad list get their starting values before anything is bound;
    // setKeyboardScheme at the end overwrites the scheme.
    keyboardScheme = KeyboardScheme::none();
    gamepadsAdded = newArray<int>();
    byName = newMap<std::string, Action>();
    // All actions must exist before the steps that follow: add puts them into digitalActions,
    // byName is filled from there, and the scheme binds keys to them last.
    for (const auto& a : kActions) this->*a.member = make<FlxActionDigital>(a.name);
    for (const auto& a : kActions) add(this->*a.member);
    for (const auto& action : digitalActions->items)
        if (action) byName->set(action->name, action);
    // No reset is needed, as the new actions hold no keys yet.
    setKeyboardScheme(scheme, false);
}

// An unknown name counts as not triggered instead of raising an error. Names are those of
// kActions, such as "note_left-press", not the member names.
bool Controls::checkByName(const std::string& name) {
    const Action* a = byName ? byName->find(name) : nullptr;
    return a && checkAction(*a);
}

// For a direction this is the held action. It can speak for the other two when inputs are listed
// or named, because bindKeys and bindButtons give all three the same ones.
Controls::Action Controls::getActionFromControl(Control control) {
    if (auto d = directionOf(control)) return this->*d->held;
    return this->*singleOf(control);
}

// NOTE_LEFT yields _note_left with PRESSED, _note_leftP with JUST_PRESSED and _note_leftR with
// JUST_RELEASED. ACCEPT yields _accept with JUST_PRESSED alone, so such a control fires once per
// press and not for as long as it is held.
std::vector<std::pair<Controls::Action, int>> Controls::actionsOf(Control control) {
    if (auto d = directionOf(control))
        return {{this->*d->held, HELD}, {this->*d->press, PRESS}, {this->*d->release, RELEASE}};
    return {{this->*singleOf(control), PRESS}};
}

void Controls::forEachBound(Control control, const std::function<void(const Action&, int)>& func) {
    if (!func) return;
    // actionsOf builds a separate list with its own references, so func may change the bindings
    // while the loop runs.
    for (const auto& [action, state] : actionsOf(control)) func(action, state);
}

void Controls::update() { FlxActionSet::update(); }

// ---- Keyboard --------------------------------------------------------------

namespace {

// The text is the entry looked up in ClientPrefs::keyBinds, so it has to match the names used
// there.
const std::pair<Control, const char*> kSoloTable[] = {
    {Control::UI_UP, "ui_up"},         {Control::UI_DOWN, "ui_down"},       {Control::UI_LEFT, "ui_left"},
    {Control::UI_RIGHT, "ui_right"},   {Control::NOTE_UP, "note_up"},       {Control::NOTE_DOWN, "note_down"},
    {Control::NOTE_LEFT, "note_left"}, {Control::NOTE_RIGHT, "note_right"}, {Control::ACCEPT, "accept"},
    {Control::BACK, "back"},           {Control::PAUSE, "pause"},           {Control::RESET, "reset"},
};

// `first` holds the keys used when duoFirst is true, `second` those for the other player.
struct DuoRow {
    Control control;
    std::vector<int> first, second;
};

// Menu and note directions share their keys within a column, W for both UI_UP and NOTE_UP for
// example, so one press triggers both controls and the reader has to ask for the one that fits the
// moment.
const std::vector<DuoRow>& duoTable() {
    static const std::vector<DuoRow> rows = {
        {Control::UI_UP, {FlxKey::W}, {FlxKey::UP}},
        {Control::UI_DOWN, {FlxKey::S}, {FlxKey::DOWN}},
        {Control::UI_LEFT, {FlxKey::A}, {FlxKey::LEFT}},
        {Control::UI_RIGHT, {FlxKey::D}, {FlxKey::RIGHT}},
        {Control::NOTE_UP, {FlxKey::W}, {FlxKey::UP}},
        {Control::NOTE_DOWN, {FlxKey::S}, {FlxKey::DOWN}},
        {Control::NOTE_LEFT, {FlxKey::A}, {FlxKey::LEFT}},
        {Control::NOTE_RIGHT, {FlxKey::D}, {FlxKey::RIGHT}},
        {Control::ACCEPT, {FlxKey::G, FlxKey::Z}, {FlxKey::O}},
        {Control::BACK, {FlxKey::H, FlxKey::X}, {FlxKey::P}},
        {Control::PAUSE, {FlxKey::ONE}, {FlxKey::ENTER}},
        {Control::RESET, {FlxKey::R}, {FlxKey::BACKSPACE}},
    };
    return rows;
}

}  // namespace

// Without reset the scheme's keys are added to those already bound; with it the old keys go first.
// The order matters, since removeKeyboard clears keys of any origin and would take the new ones
// too.
void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset) {
    if (reset) removeKeyboard();
    keyboardScheme = scheme;
    switch (scheme.kind) {
    case KeyboardScheme::Solo:
        for (const auto& [control, entry] : kSoloTable) {
            // The key lists are read at the moment of the call. Keys changed in the preferences
            // later take effect here only when the scheme is set again, and a control without an
            // entry gets no key.
            const KeyList* keys = ClientPrefs::keyBinds ? ClientPrefs::keyBinds->find(entry) : nullptr;
            if (keys) bindKeys(control, *keys);
        }
        break;
    case KeyboardScheme::Duo:
        for (const auto& row : duoTable())
            bindKeys(row.control, newArray<int>(scheme.duoFirst ? row.first : row.second));
        break;
    // None and Custom have no table of their own: the scheme is recorded and no key is added.
    default: break;
    }
}

// Adds to the keys already there. Two keys for UI_UP make six addKey calls, two on each of its
// three actions; for ACCEPT they make two.
void Controls::bindKeys(Control control, const KeyList& keys) {
    KeyList copy = copyList(keys);
    for (const auto& [action, state] : actionsOf(control)) addKeys(action, copy, state);
}

// The trigger state plays no part in removal: each action of the control loses its inputs for the
// listed keys.
void Controls::unbindKeys(Control control, const KeyList& keys) {
    KeyList copy = copyList(keys);
    for (const auto& [action, state] : actionsOf(control)) removeKeys(action, copy);
}

void Controls::addKeys(const Action& action, const KeyList& keys, int state) {
    if (!action || !keys) return;
    // NONE is passed over, so a key list may contain empty slots.
    for (int key : keys->items)
        if (key != FlxKey::NONE) action->addKey(key, state);
}

void Controls::removeKeys(const Action& action, const KeyList& keys) {
    eachInputBackward(action, [&](const Ref<FlxActionInput>& input) {
        // The device is checked along with the id because key ids and button ids are both plain
        // integers and may coincide. The `false` asks for the input not to be destroyed, which
        // matters since copyFrom lets several sets hold the same input object.
        if (input->device == FlxInputDevice::KEYBOARD && listHas(keys, input->inputID)) action->remove(input, false);
    });
}

// Clears keyboard inputs of any origin from all actions and leaves keyboardScheme untouched;
// setKeyboardScheme updates that field itself.
void Controls::removeKeyboard() {
    if (!digitalActions) return;
    for (const auto& action : digitalActions->items)
        eachInputBackward(action, [&](const Ref<FlxActionInput>& input) {
            if (input->device == FlxInputDevice::KEYBOARD) action->remove(input, false);
        });
}

// Changes only the recorded scheme and binds nothing, so the inputs have to be added separately,
// as copyFrom does. Solo merged into None gives Solo; Duo merged into Solo gives Custom, and so
// does Solo merged into Solo.
void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
    if (scheme.kind == KeyboardScheme::None) return;
    keyboardScheme = keyboardScheme.kind == KeyboardScheme::None ? scheme : KeyboardScheme::custom();
}

// ---- Gamepads --------------------------------------------------------------

Controls::ButtonMap Controls::defaultGamepadLayout() {
    using B = FlxGamepadInputID;
    // Buttons are shared between controls on purpose of use: START is both ACCEPT and PAUSE, B
    // both BACK and NOTE_RIGHT. A press therefore triggers each of them, and the caller picks the
    // control it cares about.
    return {
        {Control::ACCEPT, {B::A, B::START}},
        {Control::BACK, {B::B}},
        {Control::UI_UP, {B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP}},
        {Control::UI_DOWN, {B::DPAD_DOWN, B::LEFT_STICK_DIGITAL_DOWN}},
        {Control::UI_LEFT, {B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT}},
        {Control::UI_RIGHT, {B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT}},
        {Control::NOTE_UP, {B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP, B::RIGHT_STICK_DIGITAL_UP, B::Y}},
        {Control::NOTE_DOWN, {B::DPAD_DOWN, B::LEFT_STICK_DIGITAL_DOWN, B::RIGHT_STICK_DIGITAL_DOWN, B::A}},
        {Control::NOTE_LEFT, {B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT, B::RIGHT_STICK_DIGITAL_LEFT, B::X}},
        {Control::NOTE_RIGHT, {B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT, B::RIGHT_STICK_DIGITAL_RIGHT, B::B}},
        {Control::PAUSE, {B::START}},
        {Control::RESET, {B::LEFT_STICK_CLICK}},
    };
}

void Controls::addDefaultGamepad(int id) {
    ButtonMap layout = defaultGamepadLayout();
    gamepadsAdded->push(id);
    for (const auto& [control, buttons] : layout) bindButtons(control, id, newArray<int>(buttons));
}

// Bindings the pad already has stay in place; the given layout comes on top of them.
void Controls::addGamepad(int id, const ButtonMap& buttons) {
    gamepadsAdded->push(id);
    for (const auto& [control, list] : buttons) bindButtons(control, id, newArray<int>(list));
}

void Controls::addGamepadLiteral(int id, const ButtonMap& buttons) { addGamepad(id, buttons); }

// Each button goes to every action of the control, with that action's own trigger state, just as
// bindKeys does for keys.
void Controls::bindButtons(Control control, int id, const Array<int>& buttons) {
    for (const auto& [action, state] : actionsOf(control)) addButtons(action, buttons, state, id);
}

void Controls::unbindButtons(Control control, int id, const Array<int>& buttons) {
    for (const auto& [action, state] : actionsOf(control)) removeButtons(action, id, buttons);
}

void Controls::addButtons(const Action& action, const Array<int>& buttons, int state, int id) {
    if (!action || !buttons) return;
    for (int button : buttons->items) action->addGamepad(button, state, id);
}

// The button must match and so must the pad, which keeps the same button on another pad bound. An
// id of -1 matches any pad.
void Controls::removeButtons(const Action& action, int id, const Array<int>& buttons) {
    eachInputBackward(action, [&](const Ref<FlxActionInput>& input) {
        if (isGamepad(input, id) && listHas(buttons, input->inputID)) action->remove(input, false);
    });
}

// Takes out the pad's inputs whatever button they stand for, so no layout is needed. With -1 the
// inputs of all pads go.
void Controls::removeGamepad(int id) {
    if (digitalActions)
        for (const auto& action : digitalActions->items)
            eachInputBackward(action, [&](const Ref<FlxActionInput>& input) {
                if (isGamepad(input, id)) action->remove(input, false);
            });
    gamepadsAdded->remove(id);
}

void Controls::removeDevice(Device device) {
    // Going through the scheme also records None, which a call to removeKeyboard alone would not
    // do.
    if (device.kind == Device::Keys) setKeyboardScheme(KeyboardScheme::none());
    else removeGamepad(device.id);
}

// Actions are paired by name, and those missing on either side are skipped. An empty device copies
// keyboard and gamepad inputs alike. Bindings already present here are kept, so this merges and
// does not replace.
void Controls::copyFrom(const Ref<Controls>& other, std::optional<Device> device) {
    if (!other) return;
    if (other->byName)
        for (const auto& [name, action] : *other->byName) {
            if (!action || !action->inputs) continue;
            const Action* mine = byName ? byName->find(name) : nullptr;
            if (!mine || !*mine) continue;
            // The input object itself is added, not a duplicate, so both sets then refer to the
            // same one.
            for (const auto& input : action->inputs->items)
                if (input && (!device || isDevice(input, *device))) (*mine)->add(input);
        }
    if (!device) {
        // A pad known to both sets is entered once: [0] merged with [0, 1] gives [0, 1].
        if (other->gamepadsAdded)
            for (int id : other->gamepadsAdded->items)
                if (!gamepadsAdded->contains(id)) gamepadsAdded->push(id);
        mergeKeyboardScheme(other->keyboardScheme);
    } else if (device->kind == Device::Keys) {
        mergeKeyboardScheme(other->keyboardScheme);
    } else {
        gamepadsAdded->push(device->id);
    }
}

// The same copy started from the source: `other` is the set that changes, and a null `other` makes
// the call do nothing.
void Controls::copyTo(const Ref<Controls>& other, std::optional<Device> device) {
    if (other) other->copyFrom(Ref<Controls>(this), device);
}

void Controls::replaceBinding(Control control, Device device, std::optional<int> toAdd, std::optional<int> toRemove) {
    // Equal values, including two empty ones, leave nothing to change. Past this point at least
    // one is given: only toAdd makes a plain addition, only toRemove a plain removal.
    if (toAdd == toRemove) return;
    if (device.kind == Device::Keys) {
        if (toRemove) unbindKeys(control, newArray<int>({*toRemove}));
        if (toAdd) bindKeys(control, newArray<int>({*toAdd}));
    } else {
        if (toRemove) unbindButtons(control, device.id, newArray<int>({*toRemove}));
        if (toAdd) bindButtons(control, device.id, newArray<int>({*toAdd}));
    }
}

// Appends to the list passed in and returns that same list, so several calls can collect into one;
// a null list is replaced with a new one. The ids alone are stored, without the device they belong
// to.
Array<int> Controls::getInputsFor(Control control, Device device, Array<int> list) {
    if (!list) list = newArray<int>();
    Action action = getActionFromControl(control);
    if (!action || !action->inputs) return list;
    for (const auto& input : action->inputs->items) {
        if (!input) continue;
        if (device.kind == Device::Keys ? input->device == FlxInputDevice::KEYBOARD : input->deviceID == device.id)
            list->push(input->inputID);
    }
    return list;
}

bool Controls::isDevice(const Ref<FlxActionInput>& input, Device device) {
    if (device.kind == Device::Keys) return input && input->device == FlxInputDevice::KEYBOARD;
    return isGamepad(input, device.id);
}

// An id of -1 stands for any pad. The methods that remove or copy gamepad inputs rely on this
// test, so a change here affects them all.
bool Controls::isGamepad(const Ref<FlxActionInput>& input, int id) {
    return input && input->device == FlxInputDevice::GAMEPAD && (id == -1 || input->deviceID == id);
}

// Only the first bound input is named: a key in square brackets, a button in round ones. An action
// with no inputs gives empty text.
std::string Controls::getDialogueName(const Action& action) {
    if (!action || !action->inputs || action->inputs->empty()) return "";
    Ref<FlxActionInput> input = action->inputs->at(0);
    if (!input) return "";
    switch (input->device) {
    case FlxInputDevice::KEYBOARD: {
        const char* n = FlxKey::cname(input->inputID);
        // An id without a name shows as "[null]"; building the string from a null pointer would be
        // undefined behaviour.
        return std::string("[") + (n ? n : "null") + "]";
    }
    case FlxInputDevice::GAMEPAD: {
        const char* n = FlxGamepadInputID::cname(input->inputID);
        return std::string("(") + (n ? n : "null") + ")";
    }
    // A device other than keyboard or gamepad has no notation here and ends in an error.
    default: throw RuntimeError("unhandled device: " + inputDeviceName(input->device));
    }
}

std::string Controls::getDialogueNameFromToken(const std::string& token) {
    std::string upper = token;
    // The cast to unsigned char is required, since std::toupper is undefined for negative values
    // other than EOF and plain char may be signed. "ui_up" becomes "UI_UP".
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Dynamic value = EnumBinding<Control>::info().getStatic(upper);
    // A failed lookup must stop here, before the conversion to Control, so a misspelt token is
    // reported by name.
    if (!value.as<EnumValue>()) throw RuntimeError("Unknown enum constructor Control." + upper);
    return getDialogueName(getActionFromControl(Conv<Control>::from(value)));
}

void Controls::init() {}

// ---- By name ---------------------------------------------------------------

namespace {

// Turns a dynamic map of control to button list into the typed layout. A value that is no map
// gives an empty layout, and an entry whose value is no array keeps its control with no buttons.
Controls::ButtonMap buttonMapFrom(const Dynamic& d) {
    Controls::ButtonMap out;
    auto* m = d.as<MapBase>();
    if (!m) return out;
    auto keys = m->keysDyn();
    for (const Dynamic& k : keys->items) {
        std::vector<int> buttons;
        if (ArrayBase* list = m->getDyn(k).asArray())
            for (int i = 0; i < list->length(); ++i) buttons.push_back(list->getDyn(i).asInt());
        out.emplace_back(Conv<Control>::from(k), std::move(buttons));
    }
    return out;
}

// Keeps null, meaning nothing to add or remove, apart from 0, which is passed on as an actual id.
std::optional<int> optionalInt(const Dynamic& d) {
    if (d.isNull()) return std::nullopt;
    return d.asInt();
}

}  // namespace

REFLECT_CLASS(Controls, FlxActionSet, "Controls") {
    c.factory([](const Args& a) {
        // The scheme is optional for scripts; leaving it out creates a set with no keys bound.
        return make<Controls>(a[0].asString(), a.has(1) ? Conv<KeyboardScheme>::from(a[1]) : KeyboardScheme::none());
    });
    for (const auto& a : kActions) c.field(a.field, a.member);
    c.field("byName", &Controls::byName);
    c.field("gamepadsAdded", &Controls::gamepadsAdded);
    c.field("keyboardScheme", &Controls::keyboardScheme);

    using G = bool (Controls::*)();
    // The names without suffix read the held state, _P the press and _R the release. This list is
    // written by hand, separately from kActions, so a new control needs a row in both.
    const std::pair<const char*, G> props[] = {
        {"UI_UP", &Controls::get_UI_UP},
        {"UI_LEFT", &Controls::get_UI_LEFT},
        {"UI_RIGHT", &Controls::get_UI_RIGHT},
        {"UI_DOWN", &Controls::get_UI_DOWN},
        {"UI_UP_P", &Controls::get_UI_UP_P},
        {"UI_LEFT_P", &Controls::get_UI_LEFT_P},
        {"UI_RIGHT_P", &Controls::get_UI_RIGHT_P},
        {"UI_DOWN_P", &Controls::get_UI_DOWN_P},
        {"UI_UP_R", &Controls::get_UI_UP_R},
        {"UI_LEFT_R", &Controls::get_UI_LEFT_R},
        {"UI_RIGHT_R", &Controls::get_UI_RIGHT_R},
        {"UI_DOWN_R", &Controls::get_UI_DOWN_R},
        {"NOTE_UP", &Controls::get_NOTE_UP},
        {"NOTE_LEFT", &Controls::get_NOTE_LEFT},
        {"NOTE_RIGHT", &Controls::get_NOTE_RIGHT},
        {"NOTE_DOWN", &Controls::get_NOTE_DOWN},
        {"NOTE_UP_P", &Controls::get_NOTE_UP_P},
        {"NOTE_LEFT_P", &Controls::get_NOTE_LEFT_P},
        {"NOTE_RIGHT_P", &Controls::get_NOTE_RIGHT_P},
        {"NOTE_DOWN_P", &Controls::get_NOTE_DOWN_P},
        {"NOTE_UP_R", &Controls::get_NOTE_UP_R},
        {"NOTE_LEFT_R", &Controls::get_NOTE_LEFT_R},
        {"NOTE_RIGHT_R", &Controls::get_NOTE_RIGHT_R},
        {"NOTE_DOWN_R", &Controls::get_NOTE_DOWN_R},
        {"ACCEPT", &Controls::get_ACCEPT},
        {"BACK", &Controls::get_BACK},
        {"PAUSE", &Controls::get_PAUSE},
        {"RESET", &Controls::get_RESET},
    };
    // Each entry is registered twice, as the property "UI_UP" and as the method "get_UI_UP", so
    // either spelling works.
    for (const auto& [name, getter] : props) {
        c.getter(name, getter);
        c.method((std::string("get_") + name).c_str(), getter);
    }

    c.method("checkByName", &Controls::checkByName);
    c.method("getActionFromControl", &Controls::getActionFromControl);
    c.rawMethod("forEachBound", [](Controls& s, const Args& a) {
        Dynamic fn = a[1];
        s.forEachBound(Conv<Control>::from(a[0]), [&](const Controls::Action& action, int state) {
            // A callback that is not a function is passed over without an error.
            if (fn.isFunction()) fn({Dynamic(action), Dynamic(state)});
        });
        return Dynamic();
    });
    c.method("update", &Controls::update);
    c.method("setKeyboardScheme", &Controls::setKeyboardScheme, {true});
    c.method("bindKeys", &Controls::bindKeys);
    c.method("unbindKeys", &Controls::unbindKeys);
    c.staticMethod("addKeys", &Controls::addKeys);
    c.staticMethod("removeKeys", &Controls::removeKeys);
    c.method("removeKeyboard", &Controls::removeKeyboard);
    c.method("mergeKeyboardScheme", &Controls::mergeKeyboardScheme);
    c.method("addDefaultGamepad", &Controls::addDefaultGamepad);
    c.rawMethod("addGamepad", [](Controls& s, const Args& a) {
        // The layout arrives as a dynamic map, which is why this goes through buttonMapFrom
        // instead of a direct method binding.
        s.addGamepad(a[0].asInt(), buttonMapFrom(a[1]));
        return Dynamic();
    });
    c.rawMethod("addGamepadLiteral", [](Controls& s, const Args& a) {
        s.addGamepadLiteral(a[0].asInt(), buttonMapFrom(a[1]));
        return Dynamic();
    });
    c.method("bindButtons", &Controls::bindButtons);
    c.method("unbindButtons", &Controls::unbindButtons);
    c.staticMethod("addButtons", &Controls::addButtons);
    c.staticMethod("removeButtons", &Controls::removeButtons);
    c.method("removeGamepad", &Controls::removeGamepad, {-1});
    c.rawMethod("removeDevice", [](Controls& s, const Args& a) {
        // No device means no action here, unlike in copyFrom and copyTo below, where an empty
        // device is passed on and selects everything.
        if (auto d = Conv<std::optional<Device>>::from(a[0])) s.removeDevice(*d);
        return Dynamic();
    });
    c.rawMethod("copyFrom", [](Controls& s, const Args& a) {
        s.copyFrom(a[0].asRef<Controls>(), Conv<std::optional<Device>>::from(a[1]));
        return Dynamic();
    });
    c.rawMethod("copyTo", [](Controls& s, const Args& a) {
        s.copyTo(a[0].asRef<Controls>(), Conv<std::optional<Device>>::from(a[1]));
        return Dynamic();
    });
    c.rawMethod("replaceBinding", [](Controls& s, const Args& a) {
        if (auto d = Conv<std::optional<Device>>::from(a[1]))
            s.replaceBinding(Conv<Control>::from(a[0]), *d, optionalInt(a[2]), optionalInt(a[3]));
        return Dynamic();
    });
    c.rawMethod("getInputsFor", [](Controls& s, const Args& a) {
        auto d = Conv<std::optional<Device>>::from(a[1]);
        Array<int> list = Conv<Array<int>>::from(a[2]);
        // Without a device nothing is looked up: the caller's list comes back as it was, or a new
        // empty one if there was none.
        if (!d) return Dynamic(list ? list : newArray<int>());
        return Dynamic(s.getInputsFor(Conv<Control>::from(a[0]), *d, list));
    });
    c.rawStaticMethod("isDevice", [](const Args& a) {
        auto d = Conv<std::optional<Device>>::from(a[1]);
        return Dynamic(d && Controls::isDevice(a[0].asRef<FlxActionInput>(), *d));
    });
    c.staticMethod("isGamepad", &Controls::isGamepad);
    // getDialogueName is static in C++ but registered as an instance method, so the wrapper
    // accepts the object and ignores it.
    c.method("getDialogueName",
             [](Controls&, const Controls::Action& action) { return Controls::getDialogueName(action); });
    c.method("getDialogueNameFromToken", &Controls::getDialogueNameFromToken);
    c.staticMethod("init", &Controls::init);
}
