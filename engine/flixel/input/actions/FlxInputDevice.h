#pragma once
// Input devices of action inputs ("flixel.input.FlxInputDevice"), and the
// special device ids ("flixel.input.FlxInputDeviceID"): ALL -1 (any gamepad),
// FIRST_ACTIVE -2 (keyboard inputs carry it; for gamepads the first active
// pad), NONE -3.
#include "core/Reflect.h"
#include "core/Object.h"

#include <string>

enum class FlxInputDevice { NONE, MOUSE, KEYBOARD, GAMEPAD, OTHER, ALL };
REFLECT_ENUM_DECL(FlxInputDevice)

// "KEYBOARD", "GAMEPAD", ...
std::string inputDeviceName(FlxInputDevice d);

class FlxInputDeviceID : public Object {
    REFLECT_CLASS_DECL(FlxInputDeviceID)
public:
    enum : int { ALL = -1, FIRST_ACTIVE = -2, NONE = -3 };
};
