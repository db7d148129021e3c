#pragma once
// The side on which a drop-down list opens: Automatic (up only when opening
// down would run past the bottom of the screen), Down, Up.
#include "core/Reflect.h"

enum class FlxUIDropDownMenuDropDirection : int { Automatic, Down, Up };
REFLECT_ENUM_DECL(FlxUIDropDownMenuDropDirection)
