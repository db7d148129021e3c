/*
 * Registers the device enum and the special device ids for reflection, and turns a device into its
 * name.
 */
#include "flixel/input/actions/FlxInputDevice.h"

#include "core/Reflect.h"

REFLECT_ENUM(FlxInputDevice, "flixel.input.FlxInputDevice") {
    c.value("NONE");
    c.value("MOUSE");
    c.value("KEYBOARD");
    c.value("GAMEPAD");
    c.value("OTHER");
    c.value("ALL");
}

std::string inputDeviceName(FlxInputDevice d) {
    // Indexed by the enum's value, so both must keep the same order: GAMEPAD is 3 and names[3].
    static const char* names[] = {"NONE", "MOUSE", "KEYBOARD", "GAMEPAD", "OTHER", "ALL"};
    // A negative value turns into a huge size_t, so the single test below covers both ends.
    auto i = static_cast<size_t>(d);
    return i < std::size(names) ? names[i] : "NONE";
}

REFLECT_CLASS(FlxInputDeviceID, Object, "flixel.input.FlxInputDeviceID") {
    c.staticGetter("ALL", [] { return static_cast<int>(FlxInputDeviceID::ALL); });
    c.staticGetter("FIRST_ACTIVE", [] { return static_cast<int>(FlxInputDeviceID::FIRST_ACTIVE); });
    c.staticGetter("NONE", [] { return static_cast<int>(FlxInputDeviceID::NONE); });
}
