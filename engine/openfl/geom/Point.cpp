/*
 * Registers the point with its coordinates, setTo and clone for scripts, and prints it; the
 * constructor defaults give the origin.
 */
#include "openfl/geom/Point.h"

#include "core/Reflect.h"

namespace openfl {

REFLECT_CLASS(Point, Object, "openfl.geom.Point") {
    c.field("x", &Point::x);
    c.field("y", &Point::y);
    c.method("setTo", &Point::setTo);
    c.method("clone", &Point::clone);
    c.ctor<double, double>({0.0, 0.0});
}

std::string Point::toString() { return "(x=" + formatFloat(x) + ", y=" + formatFloat(y) + ")"; }

}  // namespace openfl
