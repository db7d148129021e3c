/*
 * Stores position and size, from which the edges are computed on demand, so moving x also moves
 * the right edge. isEmpty decides which rectangles unionWith takes into account.
 */
#pragma once
// "openfl.geom.Rectangle". A rectangle with a width or height of 0 or less is
// empty; union() ignores empty rectangles.
#include "core/Object.h"

namespace openfl {

class Rectangle : public Object {
    REFLECT_CLASS_DECL(Rectangle)
public:
    Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}
    double x = 0, y = 0, width = 0, height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // The negated comparison also counts a NaN size as empty; width <= 0 would be false for it.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    void setTo(double nx, double ny, double w, double h) {
        x = nx;
        y = ny;
        width = w;
        height = h;
    }
    Ref<Rectangle> clone() const { return make<Rectangle>(x, y, width, height); }
    Ref<Rectangle> unionWith(const Rectangle& o) const;
    // Half-open: with x=0 and width=10, 0 is inside and 10 is not, so rectangles that share an
    // edge do not both claim it. An empty rectangle contains nothing.
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool equals(const Rectangle& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    std::string toString() override;
};

}  // namespace openfl
