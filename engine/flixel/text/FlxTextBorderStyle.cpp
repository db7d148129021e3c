/*
 * Registers the border style names for reflection, in the enumerators' order.
 */
#include "flixel/text/FlxTextBorderStyle.h"

REFLECT_ENUM(FlxTextBorderStyle, "flixel.text.FlxTextBorderStyle") {
    c.value("NONE");
    c.value("SHADOW");
    c.value("OUTLINE");
    c.value("OUTLINE_FAST");
}
