/*
 * Defines the transition defaults and skip flags shared by all states, and exposes them to
 * reflection beside each state's own transIn and transOut.
 */
#include "flixel/addons/transition/FlxTransitionableState.h"

#include "core/Reflect.h"

Dynamic FlxTransitionableState::defaultTransIn;
Dynamic FlxTransitionableState::defaultTransOut;
// Being static, a flag set during one state is still set in the next until it is written again.
bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;

REFLECT_CLASS(FlxTransitionableState, FlxState, "flixel.addons.transition.FlxTransitionableState") {
    c.field("transIn", &FlxTransitionableState::transIn);
    c.field("transOut", &FlxTransitionableState::transOut);
    c.staticField("defaultTransIn", &FlxTransitionableState::defaultTransIn);
    c.staticField("defaultTransOut", &FlxTransitionableState::defaultTransOut);
    c.staticField("skipNextTransIn", &FlxTransitionableState::skipNextTransIn);
    c.staticField("skipNextTransOut", &FlxTransitionableState::skipNextTransOut);
}
