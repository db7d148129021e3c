#pragma once
// A post-processing pass for a camera: the camera draws into a texture, which
// is then drawn through `shader` with `bitmap` bound to that texture.
#include "openfl/display/Shader.h"

namespace openfl {

class ShaderFilter : public Object {
    REFLECT_CLASS_DECL(ShaderFilter)
public:
    explicit ShaderFilter(Ref<Shader> shader = nullptr) : shader(std::move(shader)) {}
    Ref<Shader> shader;
    // Extra pixels around the source (kept for scripts; the pass uses none).
    int leftExtension = 0, rightExtension = 0, topExtension = 0, bottomExtension = 0;
};

}  // namespace openfl
