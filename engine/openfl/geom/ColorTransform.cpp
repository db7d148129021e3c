/*
 * Combines, copies and prints colour transforms made of a multiplier and an offset per channel,
 * and registers them for scripts. concat and copyFrom change the object in place, while clone
 * makes a separate one. The four channels never mix, so the same two formulas serve red, green,
 * blue and alpha.
 */
#include "openfl/geom/ColorTransform.h"

#include "core/Reflect.h"

namespace openfl {

REFLECT_CLASS(ColorTransform, Object, "openfl.geom.ColorTransform") {
    c.field("redMultiplier", &ColorTransform::redMultiplier);
    c.field("greenMultiplier", &ColorTransform::greenMultiplier);
    c.field("blueMultiplier", &ColorTransform::blueMultiplier);
    c.field("alphaMultiplier", &ColorTransform::alphaMultiplier);
    c.field("redOffset", &ColorTransform::redOffset);
    c.field("greenOffset", &ColorTransform::greenOffset);
    c.field("blueOffset", &ColorTransform::blueOffset);
    c.field("alphaOffset", &ColorTransform::alphaOffset);
    c.method("concat", [](ColorTransform& t, const Ref<ColorTransform>& o) {
        // A null argument leaves the transform unchanged, since concat itself takes a reference.
        if (o) t.concat(*o);
    });
    c.method("clone", &ColorTransform::clone);
    c.ctor<double, double, double, double, double, double, double, double>({1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0});
}

// Follows from (v * m1 + o1) * m2 + o2 = v * (m1 * m2) + (o1 * m2 + o2). Multiplier 0.5 with
// offset 10, followed by multiplier 2 with offset 5, gives multiplier 1 with offset 25.
void ColorTransform::concat(const ColorTransform& s) {
    // The offsets come before the multipliers so that a transform concatenated with itself still
    // reads its old multipliers here.
    redOffset = redOffset * s.redMultiplier + s.redOffset;
    greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
    blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
    alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
    redMultiplier *= s.redMultiplier;
    greenMultiplier *= s.greenMultiplier;
    blueMultiplier *= s.blueMultiplier;
    alphaMultiplier *= s.alphaMultiplier;
}

Ref<ColorTransform> ColorTransform::clone() const {
    return make<ColorTransform>(redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset, greenOffset,
                                blueOffset, alphaOffset);
}

void ColorTransform::copyFrom(const ColorTransform& o) {
    redMultiplier = o.redMultiplier;
    greenMultiplier = o.greenMultiplier;
    blueMultiplier = o.blueMultiplier;
    alphaMultiplier = o.alphaMultiplier;
    redOffset = o.redOffset;
    greenOffset = o.greenOffset;
    blueOffset = o.blueOffset;
    alphaOffset = o.alphaOffset;
}

std::string ColorTransform::toString() {
    return "(redMultiplier=" + formatFloat(redMultiplier) + ", greenMultiplier=" + formatFloat(greenMultiplier) +
           ", blueMultiplier=" + formatFloat(blueMultiplier) + ", alphaMultiplier=" + formatFloat(alphaMultiplier) +
           ", redOffset=" + formatFloat(redOffset) + ", greenOffset=" + formatFloat(greenOffset) +
           ", blueOffset=" + formatFloat(blueOffset) + ", alphaOffset=" + formatFloat(alphaOffset) + ")";
}

}  // namespace openfl
