/*
 * Exposes the five tween flags to reflection as static getters, reading the header's constants so
 * that the values are defined in one place.
 */
#include "flixel/tweens/FlxTweenType.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxTweenType, Object, "flixel.tweens.FlxTweenType") {
    c.staticGetter("PERSIST", [] { return FlxTweenType::PERSIST; });
    c.staticGetter("LOOPING", [] { return FlxTweenType::LOOPING; });
    c.staticGetter("PINGPONG", [] { return FlxTweenType::PINGPONG; });
    c.staticGetter("ONESHOT", [] { return FlxTweenType::ONESHOT; });
    c.staticGetter("BACKWARD", [] { return FlxTweenType::BACKWARD; });
}
