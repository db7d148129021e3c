#pragma once
// "flixel.text.FlxTextBorderStyle": NONE; SHADOW (a copy in the border
// colour, moved down and right by borderSize); OUTLINE (copies moved by up to
// borderSize in eight directions); OUTLINE_FAST (the four diagonals only).
#include "core/Reflect.h"

enum class FlxTextBorderStyle : int { NONE, SHADOW, OUTLINE, OUTLINE_FAST };
REFLECT_ENUM_DECL(FlxTextBorderStyle)
