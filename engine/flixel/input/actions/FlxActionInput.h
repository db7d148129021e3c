#pragma once
// One input of an action ("flixel.input.actions.FlxActionInput"): a device, a
// device id, an input id (key code or gamepad button id) and the trigger state
// (FlxInputState number) in which it fires. Keyboard inputs carry device id
// -2; gamepad inputs the pad id, or -1 for any pad, -2 for the first active.
// Inputs are shared between actions and sets; destroy() makes one inert.
#include "flixel/input/actions/FlxInputDevice.h"

class FlxActionInput : public Object {
    REFLECT_CLASS_DECL(FlxActionInput)
public:
    FlxActionInput(FlxInputDevice device = FlxInputDevice::NONE, int inputID = -1, int trigger = 1,
                   int deviceID = FlxInputDeviceID::FIRST_ACTIVE)
        : device(device), inputID(inputID), trigger(trigger), deviceID(deviceID) {}
    static Ref<FlxActionInput> keyboard(int key, int trigger);
    static Ref<FlxActionInput> gamepad(int button, int trigger, int gamepadID = FlxInputDeviceID::FIRST_ACTIVE);

    FlxInputDevice device;
    int inputID;
    int trigger;
    int deviceID;
    bool destroyed = false;

    // Whether the input is in its trigger state this tick.
    bool check() const;
    void update() {}
    void destroy() { destroyed = true; }
};
