// Input queries: mouse buttons and position, keys by the engine's key names,
// gamepads by index, and the game's actions through player one's bindings.
// They only read this frame's state.
#include "JivvinLuaCommon.h"

#include "StringTools.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxPoint.h"

using namespace luacb;

namespace {

// "middle" and "right" (exactly); anything else the left button.
bool mouseButton(const LuaArgs& a, int status) {
    // Without a mouse every query answers false, so scripts need no check of their own. The status
    // is the FlxInputState constant the callback table passes in, which lets one function serve
    // clicked, pressed and released.
    if (!FlxG::mouse) return false;
    std::string name = a.str(0);
    int button = name == "middle" ? FlxMouse::MIDDLE : name == "right" ? FlxMouse::RIGHT : FlxMouse::LEFT;
    return FlxG::mouse->check(button, status);
}

// Both axes come from one screen position, taken for the camera that the first argument names, so
// the same pointer can give different numbers for different cameras. A missing mouse or point
// reads as 0.0 rather than null, which keeps script arithmetic working.
Dynamic mouseAxis(JivvinLua& lua, const LuaArgs& a, bool horizontal) {
    if (!FlxG::mouse) return 0.0;
    Ref<FlxPoint> p = FlxG::mouse->getScreenPosition(lua.cameraFromString(a.str(0)));
    return p ? (horizontal ? p->x : p->y) : 0.0;
}

// The key list's value for the name: a Bool, or null for a name that is not a key.
Dynamic keyList(const Ref<FlxKeyList>& list, const LuaArgs& a) {
    // The name is looked up exactly as the script wrote it; unlike anyGamepad, nothing here
    // changes its case.
    return list ? Dynamic(list).get(a.str(0)) : Dynamic();
}

// Asks the manager about all pads at once, so no index is taken. The name is put in upper case
// before it becomes an id, so "a" and "A" ask for the same button.
bool anyGamepad(const LuaArgs& a, int status) {
    if (!FlxG::gamepads) return false;
    return FlxG::gamepads->anyInState(FlxGamepadInputID::fromString(StringTools::toUpperCase(a.str(0))), status);
}

// Null stands for no pad, whether the manager is missing, the id is negative or no pad has that
// id. Callers must test the result before use.
Ref<FlxGamepad> gamepadAt(int id) {
    if (!FlxG::gamepads || id < 0) return nullptr;
    return FlxG::gamepads->getByID(id);
}

// A missing pad reads as 0.0, the same as a stick at rest, so a script cannot tell the two apart
// from this value.
Dynamic stickAxis(const LuaArgs& a, bool horizontal) {
    Ref<FlxGamepad> pad = gamepadAt(a.integer(0));
    if (!pad) return 0.0;
    // The left stick is the default: leaving out the second argument or passing true picks it, and
    // only an argument that converts to false picks the right one.
    bool left = !a.has(1) || a[1].asBool();
    int stick = left ? FlxGamepadInputID::LEFT_ANALOG_STICK : FlxGamepadInputID::RIGHT_ANALOG_STICK;
    return horizontal ? pad->getXAxis(stick) : pad->getYAxis(stick);
}

// The list arrives as a pointer to member, so the pad is found first and its just pressed, pressed
// or just released list is chosen afterwards.
bool gamepadButton(const LuaArgs& a, Ref<FlxGamepadButtonList> FlxGamepad::*list) {
    Ref<FlxGamepad> pad = gamepadAt(a.integer(0));
    if (!pad || !((*pad).*list)) return false;
    // Comparing with true turns any other answer, null included, into a plain false.
    return Dynamic((*pad).*list).get(a.str(1)) == Dynamic(true);
}

// Actions: the lanes in three forms, four one-shot actions, and the space bar
// read directly. form: 0 just pressed, 1 held, 2 just released.
bool action(const LuaArgs& a, int form) {
    // The lane names and the control names must stay in the same order, since one index picks from
    // both.
    static const char* const kLanes[] = {"left", "down", "up", "right"};
    static const char* const kControls[] = {"NOTE_LEFT", "NOTE_DOWN", "NOTE_UP", "NOTE_RIGHT"};
    // Indexed by form, so "left" asks for NOTE_LEFT_P with form 0, NOTE_LEFT with form 1 and
    // NOTE_LEFT_R with form 2.
    static const char* const kSuffix[] = {"_P", "", "_R"};
    std::string name = a.str(0);
    ScriptHub* h = hub();
    for (int i = 0; i < 4; ++i)
        if (name == kLanes[i]) return h && h->getControl(std::string(kControls[i]) + kSuffix[form]);
    // Space needs no hub, as it asks the keyboard and not the bindings.
    if (name == "space") {
        static const int kStatus[] = {FlxInputState::JUST_PRESSED, FlxInputState::PRESSED,
                                      FlxInputState::JUST_RELEASED};
        return FlxG::keys && FlxG::keys->checkStatus(FlxKey::SPACE, kStatus[form]);
    }
    // The remaining actions exist only as just pressed, so keyPressed and keyReleased answer false
    // for "accept" even while it is held.
    if (form != 0) return false;
    if (name == "accept") return h && h->getControl("ACCEPT");
    if (name == "back") return h && h->getControl("BACK");
    if (name == "pause") return h && h->getControl("PAUSE");
    if (name == "reset") return h && h->getControl("RESET");
    return false;
}

// Each family of callbacks shares one helper and differs only in the state, list, axis or form it
// passes, so a change to a helper reaches all its variants.
const LuaCallbackTable inputCallbacks(
    110, {
             {"mouseClicked",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return mouseButton(a, FlxInputState::JUST_PRESSED); }},
             {"mousePressed",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return mouseButton(a, FlxInputState::PRESSED); }},
             {"mouseReleased",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return mouseButton(a, FlxInputState::JUST_RELEASED); }},
             {"getMouseX", [](JivvinLua& lua, const LuaArgs& a) -> Dynamic { return mouseAxis(lua, a, true); }},
             {"getMouseY", [](JivvinLua& lua, const LuaArgs& a) -> Dynamic { return mouseAxis(lua, a, false); }},
             {"keyboardJustPressed",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // The keyboard is tested here because its list is read before the call; keyList
                  // tests only the list itself.
                  return FlxG::keys ? keyList(FlxG::keys->justPressed, a) : Dynamic();
              }},
             {"keyboardPressed",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return FlxG::keys ? keyList(FlxG::keys->pressed, a) : Dynamic();
              }},
             {"keyboardReleased",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return FlxG::keys ? keyList(FlxG::keys->justReleased, a) : Dynamic();
              }},
             {"anyGamepadJustPressed",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return anyGamepad(a, FlxInputState::JUST_PRESSED); }},
             {"anyGamepadPressed",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return anyGamepad(a, FlxInputState::PRESSED); }},
             {"anyGamepadReleased",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return anyGamepad(a, FlxInputState::JUST_RELEASED); }},
             {"gamepadAnalogX", [](JivvinLua&, const LuaArgs& a) -> Dynamic { return stickAxis(a, true); }},
             {"gamepadAnalogY", [](JivvinLua&, const LuaArgs& a) -> Dynamic { return stickAxis(a, false); }},
             {"gamepadJustPressed",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return gamepadButton(a, &FlxGamepad::justPressed); }},
             {"gamepadPressed",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return gamepadButton(a, &FlxGamepad::pressed); }},
             {"gamepadReleased",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic { return gamepadButton(a, &FlxGamepad::justReleased); }},
             {"keyJustPressed", [](JivvinLua&, const LuaArgs& a) -> Dynamic { return action(a, 0); }},
             {"keyPressed", [](JivvinLua&, const LuaArgs& a) -> Dynamic { return action(a, 1); }},
             {"keyReleased", [](JivvinLua&, const LuaArgs& a) -> Dynamic { return action(a, 2); }},
         });

}  // namespace
