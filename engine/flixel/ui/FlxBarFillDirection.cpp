/*
 * Registers the fill directions by name for reflection, listed in the same order as the enum
 * declares them.
 */
#include "flixel/ui/FlxBarFillDirection.h"

REFLECT_ENUM(FlxBarFillDirection, "flixel.ui.FlxBarFillDirection") {
    c.value("LEFT_TO_RIGHT");
    c.value("RIGHT_TO_LEFT");
    c.value("TOP_TO_BOTTOM");
    c.value("BOTTOM_TO_TOP");
    c.value("HORIZONTAL_INSIDE_OUT");
    c.value("HORIZONTAL_OUTSIDE_IN");
    c.value("VERTICAL_INSIDE_OUT");
    c.value("VERTICAL_OUTSIDE_IN");
}
