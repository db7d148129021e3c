/*
 * Publishes the input states to reflection through static getters, each casting its enum value to
 * int so that dynamic callers get plain numbers.
 */
#include "flixel/input/FlxInputState.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxInputState, Object, "flixel.input.FlxInputState") {
    c.staticGetter("JUST_RELEASED", [] { return static_cast<int>(FlxInputState::JUST_RELEASED); });
    c.staticGetter("RELEASED", [] { return static_cast<int>(FlxInputState::RELEASED); });
    c.staticGetter("PRESSED", [] { return static_cast<int>(FlxInputState::PRESSED); });
    c.staticGetter("JUST_PRESSED", [] { return static_cast<int>(FlxInputState::JUST_PRESSED); });
}
