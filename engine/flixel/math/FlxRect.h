/*
 * Stores a position and a size and works out the edges on request, so right and bottom follow a
 * change to any field.
 */
#pragma once
// A rectangle (clip rectangles, world bounds, frame areas).
#include "core/Object.h"

class FlxRect : public Object {
    REFLECT_CLASS_DECL(FlxRect)
public:
    FlxRect() = default;
    FlxRect(double x, double y, double w, double h) : x(x), y(y), width(w), height(h) {}
    double x = 0, y = 0, width = 0, height = 0;
    FlxRect& set(double nx = 0, double ny = 0, double w = 0, double h = 0) {
        x = nx;
        y = ny;
        width = w;
        height = h;
        return *this;
    }
    double left() const { return x; }
    double right() const { return x + width; }
    double top() const { return y; }
    double bottom() const { return y + height; }
    // All four edges count as inside, unlike in overlaps().
    bool containsPoint(double px, double py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
    // Strict comparisons: rectangles that merely touch do not overlap. One spanning x 0..10 and
    // another starting at x = 10 give false.
    bool overlaps(const FlxRect& o) const {
        return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
    }
};

inline Ref<FlxRect> newRect(double x = 0, double y = 0, double w = 0, double h = 0) {
    return make<FlxRect>(x, y, w, h);
}
