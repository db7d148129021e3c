/*
 * Makes key names readable as fields: getField turns the name into a code and asks the keyboard
 * about it in this list's fixed status. Key names win over Object's own fields.
 */
#include "flixel/input/keyboard/FlxKeyList.h"

#include "core/Reflect.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"

bool FlxKeyList::check(int code) const { return keyboard_ && keyboard_->checkStatus(code, status_); }

Dynamic FlxKeyList::getField(std::string_view name) {
    if (FlxKey::isName(name)) return check(FlxKey::codeOf(name));
    return Object::getField(name);
}

bool FlxKeyList::hasField(std::string_view name) { return FlxKey::isName(name) || Object::hasField(name); }

REFLECT_CLASS(FlxKeyList, Object, "flixel.input.keyboard.FlxKeyList") { c.method("check", &FlxKeyList::check); }
