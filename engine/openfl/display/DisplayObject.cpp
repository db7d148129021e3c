/*
 * Holds rotation and scale both as separate numbers and as the matrix they amount to. The setters
 * rebuild the matrix from the numbers, while setMatrix works the numbers out from a matrix. Bounds
 * are found by chaining matrices up the parent links, which also lead to the root that decides
 * whether an object is on stage.
 */
#include "openfl/display/DisplayObject.h"

#include "core/Reflect.h"
#include "openfl/display/DisplayObjectContainer.h"
#include "openfl/events/Event.h"
#include "openfl/geom/Rectangle.h"
#include "openfl/geom/Transform.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace openfl {

REFLECT_CLASS(DisplayObject, ::EventDispatcher, "openfl.display.DisplayObject") {
    c.field("name", &DisplayObject::name);
    c.field("visible", &DisplayObject::visible);
    c.getter("parent", [](DisplayObject& o) { return Ref<DisplayObjectContainer>(o.parent); });
    c.computed("x", &DisplayObject::get_x, &DisplayObject::set_x);
    c.computed("y", &DisplayObject::get_y, &DisplayObject::set_y);
    c.computed("rotation", &DisplayObject::get_rotation, &DisplayObject::set_rotation);
    c.computed("scaleX", &DisplayObject::get_scaleX, &DisplayObject::set_scaleX);
    c.computed("scaleY", &DisplayObject::get_scaleY, &DisplayObject::set_scaleY);
    c.computed("alpha", &DisplayObject::get_alpha, &DisplayObject::set_alpha);
    c.getter("transform", &DisplayObject::get_transform);
    c.getter("stage", [](DisplayObject& o) { return o.onStage() ? Ref<DisplayObject>(o.root()) : nullptr; });
    c.method("getBounds", [](DisplayObject& o, const Ref<DisplayObject>& space) { return o.getBounds(space.get()); },
             {nullptr});
}

namespace {
// Exact values at multiples of 90 degrees.
void sinCosDegrees(double degrees, double& s, double& c) {
    double turns = degrees / 90;
    if (turns == std::floor(turns) && std::isfinite(turns)) {
        int q = static_cast<int>(std::fmod(turns, 4.0));
        // fmod keeps the sign: -90 degrees gives q = -1, which becomes 3, so sine -1 and cosine 0.
        if (q < 0) q += 4;
        const double sines[] = {0, 1, 0, -1}, cosines[] = {1, 0, -1, 0};
        s = sines[q];
        c = cosines[q];
        return;
    }
    double r = degrees * std::numbers::pi / 180;
    s = std::sin(r);
    c = std::cos(r);
}
}  // namespace

// Translation is left alone. Rotation 90 with scaleX 2 and scaleY 3 gives a = 0, b = 2, c = -3, d
// = 0.
void DisplayObject::rebuildMatrix() {
    double s, c;
    sinCosDegrees(rotation_, s, c);
    matrix_.a = c * scaleX_;
    matrix_.b = s * scaleX_;
    matrix_.c = -s * scaleY_;
    matrix_.d = c * scaleY_;
}

void DisplayObject::set_rotation(double degrees) {
    // Brings the angle into -180 to 180: 270 becomes -90 and 540 becomes 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    rotation_ = r;
    rebuildMatrix();
}

void DisplayObject::set_scaleX(double v) {
    scaleX_ = v;
    rebuildMatrix();
}

void DisplayObject::set_scaleY(double v) {
    scaleY_ = v;
    rebuildMatrix();
}

void DisplayObject::setMatrix(const Matrix& m) {
    // The matrix is kept as given, skew included, but the three numbers cannot express skew, so
    // the next rotation or scale setter loses it.
    matrix_.copyFrom(m);
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    // A negative determinant means mirroring, which is put on scaleY: a = -1, d = 1 with b = c = 0
    // gives scaleX 1, scaleY -1, rotation 180.
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    rotation_ = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a) * 180 / std::numbers::pi;
}

Ref<Transform> DisplayObject::get_transform() { return make<Transform>(Ref<DisplayObject>(this)); }

Ref<Matrix> DisplayObject::concatenatedMatrix() const {
    auto m = matrix_.clone();
    // From the inside out: the object's own matrix first, then each parent's, the root's included.
    for (const DisplayObject* p = parent; p; p = p->parent) m->concat(p->matrix_);
    return m;
}

Ref<Rectangle> DisplayObject::getBounds(DisplayObject* targetSpace) {
    // Into the target's space: up to the root, then back down into the target.
    Ref<Matrix> toTarget = concatenatedMatrix();
    if (targetSpace) {
        Ref<Matrix> inv = targetSpace->concatenatedMatrix();
        inv->invert();
        toTarget->concat(*inv);
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    collectBounds(*toTarget, minX, minY, maxX, maxY);
    // The extents are still reversed infinities if nothing widened them. The negated tests also
    // send NaN to the empty rectangle.
    if (!(minX <= maxX) || !(minY <= maxY)) return make<Rectangle>();
    return make<Rectangle>(minX, minY, maxX - minX, maxY - minY);
}

// A plain object shows nothing and adds nothing; overrides widen the extents, as Bitmap's does.
void DisplayObject::collectBounds(const Matrix&, double&, double&, double&, double&) const {}

DisplayObject* DisplayObject::root() {
    DisplayObject* r = this;
    while (r->parent) r = r->parent;
    return r;
}

bool DisplayObject::onStage() { return root()->isStage_; }

void DisplayObject::broadcast(const std::string& type) { dispatchEvent(make<Event>(type)); }

}  // namespace openfl
