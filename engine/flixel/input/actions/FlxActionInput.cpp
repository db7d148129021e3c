/*
 * Asks the keyboard or a gamepad whether an input is in its trigger state. The two factories fill
 * in the device and id; check() then looks the device up on every call, so an input stores no pad
 * and follows pads as they come and go.
 */
#include "flixel/input/actions/FlxActionInput.h"

#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKeyboard.h"

Ref<FlxActionInput> FlxActionInput::keyboard(int key, int trigger) {
    return make<FlxActionInput>(FlxInputDevice::KEYBOARD, key, trigger, FlxInputDeviceID::FIRST_ACTIVE);
}
Ref<FlxActionInput> FlxActionInput::gamepad(int button, int trigger, int gamepadID) {
    return make<FlxActionInput>(FlxInputDevice::GAMEPAD, button, trigger, gamepadID);
}

bool FlxActionInput::check() const {
    // Actions and sets may still hold a destroyed input, so it has to read false here rather than
    // vanish from them.
    if (destroyed) return false;
    switch (device) {
    case FlxInputDevice::KEYBOARD: return FlxG::keys && FlxG::keys->checkStatus(inputID, trigger);
    case FlxInputDevice::GAMEPAD: {
        if (!FlxG::gamepads) return false;
        if (deviceID == FlxInputDeviceID::ALL) return FlxG::gamepads->anyInState(inputID, trigger);
        // Other negative ids, such as NONE (-3), go to getByID(), which gives null for them, so
        // the input reads false.
        auto pad = deviceID == FlxInputDeviceID::FIRST_ACTIVE ? FlxG::gamepads->get_firstActive()
                                                              : FlxG::gamepads->getByID(deviceID);
        return pad && pad->checkStatus(inputID, trigger);
    }
    default: return false;
    }
}

REFLECT_CLASS(FlxActionInput, Object, "flixel.input.actions.FlxActionInput") {
    c.ctor<FlxInputDevice, int, int, int>(
        {toDynamic(FlxInputDevice::NONE), -1, 1, static_cast<int>(FlxInputDeviceID::FIRST_ACTIVE)});
    c.field("device", &FlxActionInput::device);
    c.field("inputID", &FlxActionInput::inputID);
    c.field("trigger", &FlxActionInput::trigger);
    c.field("deviceID", &FlxActionInput::deviceID);
    c.method("check", &FlxActionInput::check);
    c.method("update", &FlxActionInput::update);
    c.method("destroy", &FlxActionInput::destroy);
}
