#pragma once
// "openfl.geom.Transform": the placement and colour of a display object.
// Reads give copies; assignments copy into the object.
#include "core/Object.h"

namespace openfl {

class DisplayObject;
class Matrix;
class ColorTransform;

class Transform : public Object {
    REFLECT_CLASS_DECL(Transform)
public:
    explicit Transform(Ref<DisplayObject> owner) : owner_(std::move(owner)) {}

    Ref<Matrix> get_matrix() const;
    void set_matrix(const Ref<Matrix>& m);
    Ref<ColorTransform> get_colorTransform() const;
    void set_colorTransform(const Ref<ColorTransform>& ct);
    Ref<Matrix> get_concatenatedMatrix() const;

private:
    Ref<DisplayObject> owner_;
};

}  // namespace openfl
