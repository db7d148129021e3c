#pragma once
// "flixel.ui.FlxBarFillDirection": where a bar's fill grows from.
// INSIDE_OUT grows from the middle; OUTSIDE_IN from both ends toward the middle.
#include "core/Reflect.h"

enum class FlxBarFillDirection : int {
    LEFT_TO_RIGHT,
    RIGHT_TO_LEFT,
    TOP_TO_BOTTOM,
    BOTTOM_TO_TOP,
    HORIZONTAL_INSIDE_OUT,
    HORIZONTAL_OUTSIDE_IN,
    VERTICAL_INSIDE_OUT,
    VERTICAL_OUTSIDE_IN
};
REFLECT_ENUM_DECL(FlxBarFillDirection)
