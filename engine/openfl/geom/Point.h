/*
 * A mutable pair of coordinates: setTo changes the point in place, while clone returns a separate
 * object, so later changes do not reach the copy.
 */
#pragma once
// "openfl.geom.Point".
#include "core/Object.h"

namespace openfl {

class Point : public Object {
    REFLECT_CLASS_DECL(Point)
public:
    Point(double x = 0, double y = 0) : x(x), y(y) {}
    double x = 0;
    double y = 0;
    void setTo(double nx, double ny) {
        x = nx;
        y = ny;
    }
    Ref<Point> clone() const { return make<Point>(x, y); }
    std::string toString() override;
};

}  // namespace openfl
