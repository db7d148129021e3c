#pragma once
// One input state of a gamepad read by button name ("flixel.input.gamepad.
// FlxGamepadButtonList"): pad.justPressed.START. Exact names; unknown reads null.
#include "core/Dynamic.h"

class FlxGamepad;

class FlxGamepadButtonList : public Object {
    REFLECT_CLASS_DECL(FlxGamepadButtonList)
public:
    FlxGamepadButtonList(FlxGamepad* pad, int status) : pad_(pad), status_(status) {}
    bool check(int id) const;
    Dynamic getField(std::string_view name) override;
    bool hasField(std::string_view name) override;

private:
    FlxGamepad* pad_;
    int status_;
};
