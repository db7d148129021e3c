/*
 * Lets scripts read a pad's buttons in one fixed state as if they were fields, by turning the
 * field name into an id and asking the pad.
 */
#include "flixel/input/gamepad/FlxGamepadButtonList.h"

#include "core/Reflect.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadInputID.h"

bool FlxGamepadButtonList::check(int id) const { return pad_ && pad_->checkStatus(id, status_); }

Dynamic FlxGamepadButtonList::getField(std::string_view name) {
    // isName() has to come first: codeOf() gives NONE for an unknown name, which checkStatus()
    // would answer as a real question.
    if (FlxGamepadInputID::isName(name)) return check(FlxGamepadInputID::codeOf(name));
    return Object::getField(name);
}
bool FlxGamepadButtonList::hasField(std::string_view name) {
    return FlxGamepadInputID::isName(name) || Object::hasField(name);
}

REFLECT_CLASS(FlxGamepadButtonList, Object, "flixel.input.gamepad.FlxGamepadButtonList") {
    c.method("check", &FlxGamepadButtonList::check);
}
