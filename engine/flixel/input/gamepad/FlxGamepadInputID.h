#pragma once
// Gamepad input ids ("flixel.input.gamepad.FlxGamepadInputID"). The ids of the
// face buttons, START, the stick click, the d-pad and the digital stick
// directions are fixed by the key-binding layouts; the rest are ours.
// LEFT_ANALOG_STICK and RIGHT_ANALOG_STICK name the sticks for axis reads and
// are never pressed. -2 is any button, -1 none.
#include "core/Dynamic.h"
#include "core/Map.h"

#include <string>
#include <string_view>

class FlxGamepadInputID : public Object {
    REFLECT_CLASS_DECL(FlxGamepadInputID)
public:
    enum Id : int {
        ANY = -2,
        NONE = -1,
        A = 0,
        B = 1,
        X = 2,
        Y = 3,
        LEFT_SHOULDER = 4,
        RIGHT_SHOULDER = 5,
        BACK = 6,
        START = 7,
        LEFT_STICK_CLICK = 8,
        RIGHT_STICK_CLICK = 9,
        GUIDE = 10,
        DPAD_UP = 11,
        DPAD_DOWN = 12,
        DPAD_LEFT = 13,
        DPAD_RIGHT = 14,
        LEFT_TRIGGER = 15,
        RIGHT_TRIGGER = 16,
        LEFT_ANALOG_STICK = 17,
        RIGHT_ANALOG_STICK = 18,
        LEFT_STICK_DIGITAL_UP = 34,
        LEFT_STICK_DIGITAL_RIGHT = 35,
        LEFT_STICK_DIGITAL_DOWN = 36,
        LEFT_STICK_DIGITAL_LEFT = 37,
        RIGHT_STICK_DIGITAL_UP = 38,
        RIGHT_STICK_DIGITAL_RIGHT = 39,
        RIGHT_STICK_DIGITAL_DOWN = 40,
        RIGHT_STICK_DIGITAL_LEFT = 41,
    };
    static constexpr int MAX_ID = 41;

    static Map<int, std::string> toStringMap;
    static Map<std::string, int> fromStringMap;
    // Name in any case; NONE when unknown.
    static int fromString(const std::string& name);
    // The name, or null.
    static Dynamic nameOf(int id);
    static const char* cname(int id);
    // Exact name lookup (button lists); isName tells unknown names apart.
    static int codeOf(std::string_view name);
    static bool isName(std::string_view name);
};
