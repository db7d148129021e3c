/*
 * Registers the snapping modes by name, in the enum's own order.
 */
#include "openfl/display/PixelSnapping.h"

#include "core/Reflect.h"

REFLECT_ENUM(openfl::PixelSnapping, "openfl.display.PixelSnapping") {
    c.value("NEVER");
    c.value("AUTO");
    c.value("ALWAYS");
}
