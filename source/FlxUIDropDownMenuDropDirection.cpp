/*
 * Registers the direction names for reflection, in the enum's declared order.
 */
#include "FlxUIDropDownMenuDropDirection.h"

REFLECT_ENUM(FlxUIDropDownMenuDropDirection, "FlxUIDropDownMenuDropDirection") {
    c.value("Automatic");
    c.value("Down");
    c.value("Up");
}
