/*
 * Forwards placement and colour between scripts and the display object that owns them, keeping no
 * values of its own. A caller changes the object by reading matrix, editing the copy and assigning
 * it back; editing the copy alone has no effect. The calls go straight through owner_, which must
 * not be null.
 */
#include "openfl/geom/Transform.h"

#include "core/Reflect.h"
#include "openfl/display/DisplayObject.h"

namespace openfl {

REFLECT_CLASS(Transform, Object, "openfl.geom.Transform") {
    c.computed("matrix", &Transform::get_matrix, &Transform::set_matrix);
    c.computed("colorTransform", &Transform::get_colorTransform, &Transform::set_colorTransform);
    c.getter("concatenatedMatrix", &Transform::get_concatenatedMatrix);
}

Ref<Matrix> Transform::get_matrix() const { return owner_->matrix().clone(); }

void Transform::set_matrix(const Ref<Matrix>& m) {
    // Assigning null leaves the placement as it was.
    if (m) owner_->setMatrix(*m);
}

Ref<ColorTransform> Transform::get_colorTransform() const { return owner_->colorTransform().clone(); }

void Transform::set_colorTransform(const Ref<ColorTransform>& ct) {
    if (ct) owner_->setColorTransform(*ct);
}

Ref<Matrix> Transform::get_concatenatedMatrix() const { return owner_->concatenatedMatrix(); }

}  // namespace openfl
