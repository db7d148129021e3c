/*
 * Joins rectangles, prints them and registers the class, where the four edges have getters but no
 * setters because they derive from position and size. The scripts' union goes to unionWith, which
 * returns a new rectangle and leaves both inputs alone.
 */
#include "openfl/geom/Rectangle.h"

#include "core/Reflect.h"

#include <algorithm>

namespace openfl {

REFLECT_CLASS(Rectangle, Object, "openfl.geom.Rectangle") {
    c.field("x", &Rectangle::x);
    c.field("y", &Rectangle::y);
    c.field("width", &Rectangle::width);
    c.field("height", &Rectangle::height);
    c.getter("left", &Rectangle::left);
    c.getter("top", &Rectangle::top);
    c.getter("right", &Rectangle::right);
    c.getter("bottom", &Rectangle::bottom);
    c.method("isEmpty", &Rectangle::isEmpty);
    c.method("setTo", &Rectangle::setTo);
    c.method("clone", &Rectangle::clone);
    // A null argument gives a copy, so the caller gets a new object here too.
    c.method("union", [](Rectangle& r, const Ref<Rectangle>& o) { return o ? r.unionWith(*o) : r.clone(); });
    c.method("contains", &Rectangle::contains);
    c.ctor<double, double, double, double>({0.0, 0.0, 0.0, 0.0});
}

Ref<Rectangle> Rectangle::unionWith(const Rectangle& o) const {
    // An empty rectangle must not stretch the result towards its position; if both are empty, a
    // copy of the other one is returned.
    if (isEmpty()) return o.clone();
    if (o.isEmpty()) return clone();
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    // (0, 0, 10, 10) joined with (5, 5, 10, 10) gives (0, 0, 15, 15).
    return make<Rectangle>(l, t, r - l, b - t);
}

std::string Rectangle::toString() {
    return "(x=" + formatFloat(x) + ", y=" + formatFloat(y) + ", width=" + formatFloat(width) +
           ", height=" + formatFloat(height) + ")";
}

}  // namespace openfl
