#pragma once
// "openfl.geom.ColorTransform": each unmultiplied channel v is drawn as
// v * multiplier + offset, clamped to 0..255. concat(second) makes this
// transform apply itself first and then `second` (a child's transform
// concatenated with its parent's).
#include "core/Object.h"

namespace openfl {

class ColorTransform : public Object {
    REFLECT_CLASS_DECL(ColorTransform)
public:
    ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                   double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0, double blueOffset = 0,
                   double alphaOffset = 0)
        : redMultiplier(redMultiplier),
          greenMultiplier(greenMultiplier),
          blueMultiplier(blueMultiplier),
          alphaMultiplier(alphaMultiplier),
          redOffset(redOffset),
          greenOffset(greenOffset),
          blueOffset(blueOffset),
          alphaOffset(alphaOffset) {}
    double redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier;
    double redOffset, greenOffset, blueOffset, alphaOffset;

    void concat(const ColorTransform& second);
    Ref<ColorTransform> clone() const;
    void copyFrom(const ColorTransform& o);
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // Only the alpha multiplier differs from the identity.
    bool onlyAlpha() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    std::string toString() override;
};

}  // namespace openfl
