#pragma once
// One input state of the keyboard read by key name ("flixel.input.keyboard.
// FlxKeyList"): FlxG.keys.justPressed.NINE, FlxG.keys.pressed.ANY. Names compare
// exactly (upper case); a name that is not a key name reads null.
#include "core/Dynamic.h"

class FlxKeyboard;

class FlxKeyList : public Object {
    REFLECT_CLASS_DECL(FlxKeyList)
public:
    FlxKeyList(FlxKeyboard* keyboard, int status) : keyboard_(keyboard), status_(status) {}
    bool check(int code) const;
    int status() const { return status_; }

    Dynamic getField(std::string_view name) override;
    bool hasField(std::string_view name) override;

private:
    FlxKeyboard* keyboard_;
    int status_;
};
