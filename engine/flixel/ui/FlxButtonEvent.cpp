/*
 * Exposes a button event's callback and its fire method to reflection.
 */
#include "flixel/ui/FlxButtonEvent.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxButtonEvent, Object, "flixel.ui.FlxButtonEvent") {
    c.field("callback", &FlxButtonEvent::callback);
    c.method("fire", &FlxButtonEvent::fire);
}
