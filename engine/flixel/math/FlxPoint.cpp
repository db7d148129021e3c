/*
 * Exposes FlxPoint to scripts. The script version of set returns the same point, so calls can be
 * chained.
 */
#include "flixel/math/FlxPoint.h"

#include "core/Reflect.h"

REFLECT_CLASS(FlxPoint, Object, "flixel.math.FlxPoint") {
    c.field("x", &FlxPoint::x).field("y", &FlxPoint::y);
    c.method("set", [](FlxPoint& p, double x, double y) {
        p.set(x, y);
        return Ref<FlxPoint>(&p);
    });
    c.ctor<double, double>({0, 0});
}

std::string FlxPoint::toString() { return "(x: " + formatFloat(x) + " | y: " + formatFloat(y) + ")"; }
