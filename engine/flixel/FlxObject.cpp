/*
 * Implements a box that moves by velocity, acceleration and drag and can be tested for overlap.
 * update calls updateMotion, which gets each new speed from computeVelocity and then moves the box
 * through the virtual setters. Positions are in world space; getScreenPosition alone brings in a
 * camera. Size is read through get_width and get_height, so subclasses that measure themselves
 * work with the same centring and overlap code.
 */
#include "flixel/FlxObject.h"

#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/group/FlxTypedGroup.h"

#include <algorithm>
#include <cmath>

REFLECT_ENUM(FlxAxes, "flixel.util.FlxAxes") {
    c.value("X");
    c.value("Y");
    c.value("XY");
    c.value("NONE");
}

namespace {
// Turns a script argument into axes: null means both, a string picks x or y in either case and
// otherwise falls back to both, and other values go through the enum conversion.
FlxAxes axesFromDynamic(const Dynamic& d) {
    if (d.isNull()) return FlxAxes::XY;
    if (d.isString()) {
        const std::string& s = d.str();
        if (s == "x" || s == "X") return FlxAxes::X;
        if (s == "y" || s == "Y") return FlxAxes::Y;
        return FlxAxes::XY;
    }
    return Conv<FlxAxes>::from(d);
}
}  // namespace

REFLECT_CLASS(FlxObject, FlxBasic, "flixel.FlxObject") {
    c.prop("x", &FlxObject::x, &FlxObject::set_x);
    c.prop("y", &FlxObject::y, &FlxObject::set_y);
    c.computed("width", &FlxObject::get_width, &FlxObject::set_width);
    c.computed("height", &FlxObject::get_height, &FlxObject::set_height);
    c.prop("angle", &FlxObject::angle, &FlxObject::set_angle);
    c.field("moves", &FlxObject::moves);
    c.field("immovable", &FlxObject::immovable);
    c.field("solid", &FlxObject::solid);
    c.field("velocity", &FlxObject::velocity);
    c.field("acceleration", &FlxObject::acceleration);
    c.field("drag", &FlxObject::drag);
    c.field("maxVelocity", &FlxObject::maxVelocity);
    c.field("angularVelocity", &FlxObject::angularVelocity);
    c.field("angularAcceleration", &FlxObject::angularAcceleration);
    c.field("angularDrag", &FlxObject::angularDrag);
    c.field("maxAngular", &FlxObject::maxAngular);
    c.field("scrollFactor", &FlxObject::scrollFactor);
    c.method("setPosition", &FlxObject::setPosition, {0, 0});
    c.method("setSize", &FlxObject::setSize);
    c.method("getMidpoint", &FlxObject::getMidpoint);
    c.method("getScreenPosition", [](FlxObject& o, Dynamic, Ref<FlxCamera> cam) { return o.getScreenPosition(cam); });
    c.method("getHitbox", &FlxObject::getHitbox);
    // Takes raw arguments so that the axis may be a string, an enum value or absent, and returns
    // the object itself to allow chained calls.
    c.rawMethod("screenCenter", [](FlxObject& o, const Args& a) {
        o.screenCenter(axesFromDynamic(a[0]));
        return Dynamic(&o);
    });
    c.method("overlaps", [](FlxObject& o, Ref<FlxBasic> b) { return o.overlaps(b); });
    c.method("overlapsPoint", [](FlxObject& o, Ref<FlxPoint> p) { return o.overlapsPoint(p); });
    c.ctor<double, double, double, double>({0, 0, 0, 0});
}

FlxObject::FlxObject(double nx, double ny, double w, double h) : x(nx), y(ny), width(w), height(h) {}

void FlxObject::update(double elapsed) {
    if (moves) updateMotion(elapsed);
}

// Drag works only while there is no acceleration, and it stops at zero instead of reversing: a
// speed of 5 with a drag of 100 over 0.1 s would lose 10, so it becomes 0. The sign of max doesn't
// matter, as its absolute value bounds both directions.
double FlxObject::computeVelocity(double v, double accel, double dragv, double max, double elapsed) {
    if (accel != 0) {
        v += accel * elapsed;
    } else if (dragv != 0) {
        double d = dragv * elapsed;
        if (v - d > 0) v -= d;
        else if (v + d < 0) v += d;
        else v = 0;
    }
    if (max != 0) v = std::clamp(v, -std::abs(max), std::abs(max));
    return v;
}

void FlxObject::updateMotion(double elapsed) {
    // d is half of the change in speed and is added once before and once after the move, so the
    // move uses the average speed. From rest with an acceleration of 100 over 0.1 s, the speed
    // goes 0, 5, 10 and the distance is 5 x 0.1 = 0.5. Dropping either addition would halve the
    // acceleration.
    double d = 0.5 * (computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed) -
                      angularVelocity);
    angularVelocity += d;
    if (angularVelocity != 0) set_angle(angle + angularVelocity * elapsed);
    angularVelocity += d;

    d = 0.5 * (computeVelocity(velocity->x, acceleration->x, drag->x, maxVelocity->x, elapsed) - velocity->x);
    velocity->x += d;
    double dx = velocity->x * elapsed;
    velocity->x += d;

    d = 0.5 * (computeVelocity(velocity->y, acceleration->y, drag->y, maxVelocity->y, elapsed) - velocity->y);
    velocity->y += d;
    double dy = velocity->y * elapsed;
    velocity->y += d;

    // Both axes are computed before either setter runs. The setters are virtual, so an object that
    // carries others along is moved properly, and an axis at rest isn't touched.
    if (dx != 0) set_x(x + dx);
    if (dy != 0) set_y(y + dy);
}

void FlxObject::setPosition(double nx, double ny) {
    set_x(nx);
    set_y(ny);
}

void FlxObject::setSize(double w, double h) {
    set_width(w);
    set_height(h);
}

Ref<FlxPoint> FlxObject::getMidpoint() { return newPoint(x + get_width() * 0.5, y + get_height() * 0.5); }

// Tries the given camera, then the object's own, then FlxG::camera; with none of them, the world
// position is returned. With x 300, a scroll of 100 and a scroll factor of 0.5, the result is 250.
Ref<FlxPoint> FlxObject::getScreenPosition(Ref<FlxCamera> camera) {
    if (!camera) camera = get_camera();
    if (!camera) camera = FlxG::camera;
    double sx = camera ? camera->scroll->x : 0, sy = camera ? camera->scroll->y : 0;
    return newPoint(x - sx * scrollFactor->x, y - sy * scrollFactor->y);
}

Ref<FlxRect> FlxObject::getHitbox() { return newRect(x, y, get_width(), get_height()); }

// With a game width of 1280 and an object 200 wide, x becomes 540. The scroll of the camera plays
// no part.
FlxObject& FlxObject::screenCenter(FlxAxes axes) {
    if (hasX(axes)) set_x((FlxG::width - get_width()) / 2);
    if (hasY(axes)) set_y((FlxG::height - get_height()) / 2);
    return *this;
}

// A group is searched recursively, skipping null and non-existing members. An object never
// overlaps itself, so it may be tested against a group that contains it.
bool FlxObject::overlaps(const Ref<FlxBasic>& other) {
    if (!other) return false;
    if (auto* g = dynamic_cast<FlxGroup*>(other.get())) {
        for (auto& m : g->members->items)
            if (m && m->exists && overlaps(m)) return true;
        return false;
    }
    auto* o = dynamic_cast<FlxObject*>(other.get());
    if (!o || o == this) return false;
    FlxRect a(x, y, get_width(), get_height()), b(o->x, o->y, o->get_width(), o->get_height());
    return a.overlaps(b);
}

// Left and top edges are inside, right and bottom edges are outside: with x 10 and width 20, 10
// hits and 30 misses. Boxes that share an edge therefore don't both claim a point on it, and an
// empty box contains no point.
bool FlxObject::overlapsPoint(const Ref<FlxPoint>& p) {
    if (!p) return false;
    return p->x >= x && p->x < x + get_width() && p->y >= y && p->y < y + get_height();
}

void FlxObject::destroy() { FlxBasic::destroy(); }
