#pragma once
// A positioned box with motion.
//
// Motion runs in update() while `moves` is set, with the half-step method:
// delta = 0.5 * (newVelocity - v); v += delta; pos += v * dt; v += delta, where
// newVelocity applies acceleration (or drag when there is none) and then the
// cap `maxVelocity`. A cap of 0 on an axis means no cap, and that is the
// default: the game drives some objects at thousands of pixels per second.
#include "core/Reflect.h"
#include "flixel/FlxBasic.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"

enum class FlxAxes : int { X, Y, XY, NONE };
inline bool hasX(FlxAxes a) { return a == FlxAxes::X || a == FlxAxes::XY; }
inline bool hasY(FlxAxes a) { return a == FlxAxes::Y || a == FlxAxes::XY; }
REFLECT_ENUM_DECL(FlxAxes)

class FlxObject : public FlxBasic {
    REFLECT_CLASS_DECL(FlxObject)
public:
    FlxObject(double x = 0, double y = 0, double width = 0, double height = 0);

    double x = 0, y = 0;
    double width = 0, height = 0;
    double angle = 0;
    bool moves = true;
    bool immovable = false;
    bool solid = true;
    Ref<FlxPoint> velocity = newPoint();
    Ref<FlxPoint> acceleration = newPoint();
    Ref<FlxPoint> drag = newPoint();
    Ref<FlxPoint> maxVelocity = newPoint();
    double angularVelocity = 0, angularAcceleration = 0, angularDrag = 0, maxAngular = 10000;
    Ref<FlxPoint> scrollFactor = newPoint(1, 1);

    // Position and size setters (sprite groups move their members).
    virtual void set_x(double v) { x = v; }
    virtual void set_y(double v) { y = v; }
    virtual void set_width(double v) { width = v; }
    virtual void set_height(double v) { height = v; }
    virtual void set_angle(double v) { angle = v; }
    // Width and height as measured (sprite groups measure their members).
    virtual double get_width() { return width; }
    virtual double get_height() { return height; }

    void update(double elapsed) override;
    void updateMotion(double elapsed);
    static double computeVelocity(double v, double accel, double drag, double max, double elapsed);

    void setPosition(double nx = 0, double ny = 0);
    void setSize(double w, double h);
    // Centre of the hit box.
    Ref<FlxPoint> getMidpoint();
    // Position on a camera (default: the first draw camera): x - scroll.x * scrollFactor.x.
    Ref<FlxPoint> getScreenPosition(Ref<FlxCamera> camera = nullptr);
    Ref<FlxRect> getHitbox();
    // Centres on the game area along the given axes.
    FlxObject& screenCenter(FlxAxes axes = FlxAxes::XY);
    // Hit box overlap in world space (groups: any member).
    virtual bool overlaps(const Ref<FlxBasic>& other);
    bool overlapsPoint(const Ref<FlxPoint>& point);
    void destroy() override;
};
