#pragma once
// The standard sprite shader and the texts custom shaders build on.
//
// Vertex inputs: openfl_Position (vec4), openfl_TextureCoord (vec2), and per
// vertex alpha (float), colorMultiplier and colorOffset (vec4, offset in
// 0..255), plus openfl_Alpha / openfl_ColorMultiplier / openfl_ColorOffset
// (constant 1, 1, 0 for sprite draws). Uniforms: openfl_Matrix (mat4),
// openfl_TextureSize (vec2, the whole texture), openfl_HasColorTransform,
// hasTransform and hasColorTransform (bool), sampler `bitmap`.
// flixel_texture2D(bitmap, uv) samples a premultiplied texel and applies the
// sprite's alpha and colour transform, returning a premultiplied colour.
// Fragment sources use "#pragma header" for these declarations and may use
// "#pragma body" for the default sampling line.
#include "openfl/display/Shader.h"

class FlxGraphicsShader : public openfl::Shader {
    REFLECT_CLASS_DECL(FlxGraphicsShader)
public:
    FlxGraphicsShader();

    static const std::string& vertexHeader();
    static const std::string& vertexBody();
    static const std::string& vertexSource();
    static const std::string& fragmentHeader();
    static const std::string& fragmentBody();
    static const std::string& fragmentSource();
    // Fills empty sources and the pragma texts of any shader with the standard ones.
    static void applyDefaults(openfl::Shader& shader);

protected:
    // Without texts (an instance of a template, see openfl::Shader).
    struct NoTexts {};
    explicit FlxGraphicsShader(NoTexts) {}
};
