#pragma once
// Input states as numbers ("flixel.input.FlxInputState"): just released -1,
// released 0, pressed (held) 1, just pressed 2. A check for PRESSED is also true
// in the frame a button goes down; a check for RELEASED also in the frame it
// comes up.
#include "core/Object.h"

class FlxInputState : public Object {
    REFLECT_CLASS_DECL(FlxInputState)
public:
    enum : int { JUST_RELEASED = -1, RELEASED = 0, PRESSED = 1, JUST_PRESSED = 2 };
};
