/*
 * Registers the group's name, broadcast flag and hasThis for scripts, with a position-only
 * constructor.
 */
#include "flixel/addons/ui/FlxUIGroup.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxUIGroup, FlxSpriteGroup, "flixel.addons.ui.FlxUIGroup") {
    c.field("name", &FlxUIGroup::name);
    c.field("broadcastToFlxUI", &FlxUIGroup::broadcastToFlxUI);
    c.method("hasThis", &FlxUIGroup::hasThis);
    c.ctor<double, double>({0, 0});
}
