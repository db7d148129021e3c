/*
 * Supplies the empty default event handler and registers it by name for script code.
 */
#include "flixel/addons/ui/FlxUIState.h"

#include "core/Reflect.h"

void FlxUIState::getEvent(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) {}

REFLECT_CLASS(FlxUIState, FlxTransitionableState, "flixel.addons.ui.FlxUIState") {
    c.method("getEvent", &FlxUIState::getEvent);
}
