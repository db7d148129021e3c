/*
 * Registers the label text for reflection, with its two added fields and the constructor's default
 * arguments.
 */
#include "flixel/addons/ui/FlxUIText.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxUIText, FlxText, "flixel.addons.ui.FlxUIText") {
    c.field("name", &FlxUIText::name);
    c.field("broadcastToFlxUI", &FlxUIText::broadcastToFlxUI);
    c.ctor<double, double, double, std::string, int, bool>({0.0, 0.0, 0.0, "", 8, true});
}
