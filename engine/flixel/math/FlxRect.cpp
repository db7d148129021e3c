/*
 * Exposes FlxRect to scripts: position and size are plain fields, while the four edges are getters
 * computed from them. The script version of set returns the same rectangle for chaining.
 */
#include "flixel/math/FlxRect.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxRect, Object, "flixel.math.FlxRect") {
    c.field("x", &FlxRect::x).field("y", &FlxRect::y).field("width", &FlxRect::width).field("height", &FlxRect::height);
    c.getter("left", &FlxRect::left).getter("right", &FlxRect::right);
    c.getter("top", &FlxRect::top).getter("bottom", &FlxRect::bottom);
    c.method("set", [](FlxRect& r, double x, double y, double w, double h) {
        r.set(x, y, w, h);
        return Ref<FlxRect>(&r);
    });
    c.ctor<double, double, double, double>({0, 0, 0, 0});
}
