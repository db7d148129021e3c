#pragma once
// A 2D point whose fields are reachable by name ("scale.x", "camFollow.y").
#include "core/Object.h"

class FlxPoint : public Object {
    REFLECT_CLASS_DECL(FlxPoint)
public:
    FlxPoint() = default;
    FlxPoint(double x, double y) : x(x), y(y) {}
    double x = 0;
    double y = 0;
    FlxPoint& set(double nx = 0, double ny = 0) {
        x = nx;
        y = ny;
        return *this;
    }
    FlxPoint& copyFrom(const FlxPoint& o) { return set(o.x, o.y); }
    std::string toString() override;
};

inline Ref<FlxPoint> newPoint(double x = 0, double y = 0) { return make<FlxPoint>(x, y); }
