/*
 * Holds the standard vertex and fragment texts and fills them into shaders that lack their own.
 * The vertex stage picks one colour transform and passes it on with the combined alpha; the
 * fragment stage applies both to the sampled texel. applyDefaults does the filling for this
 * class's constructor and is also registered with the renderer during static initialisation. Names
 * declared in the vertex and fragment headers must match, or the stages will not link.
 */
#include "flixel/graphics/tile/FlxGraphicsShader.h"

#include "core/Reflect.h"
#include "render/Renderer.h"

REFLECT_CLASS(FlxGraphicsShader, openfl::Shader, "flixel.graphics.tile.FlxGraphicsShader") {
    Classes::alias("flixel.system.FlxAssets.FlxShader", c.info());
}

namespace {
const char* kVertexHeader = R"(attribute float openfl_Alpha;
attribute vec4 openfl_ColorMultiplier;
attribute vec4 openfl_ColorOffset;
attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;
uniform mat4 openfl_Matrix;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform bool hasColorTransform;
)";

// The second block overwrites the first, so with both flags set only colorMultiplier and
// colorOffset count. Offsets arrive in 0..255 and are scaled to the 0..1 colour range: 51 becomes
// 0.2.
const char* kVertexBody = R"(openfl_Alphav = openfl_Alpha * alpha;
	openfl_TextureCoordv = openfl_TextureCoord;
	openfl_ColorMultiplierv = vec4(1.0);
	openfl_ColorOffsetv = vec4(0.0);
	if (openfl_HasColorTransform) {
		openfl_ColorMultiplierv = openfl_ColorMultiplier;
		openfl_ColorOffsetv = openfl_ColorOffset / 255.0;
	}
	if (hasColorTransform) {
		openfl_ColorMultiplierv = colorMultiplier;
		openfl_ColorOffsetv = colorOffset / 255.0;
	}
	gl_Position = openfl_Matrix * openfl_Position;)";

// The colour transform needs straight colour, so the texel is divided by its alpha and multiplied
// again afterwards; the early return for zero alpha avoids a division by zero. With an identity
// transform and sprite alpha 0.5, a texel of red 0.4 and alpha 0.5 becomes red 0.8, then leaves as
// red 0.2 and alpha 0.25. Without a colour transform, scaling all four channels by the alpha is
// enough.
const char* kFragmentHeader = R"(varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 flixel_texture2D(sampler2D tex, vec2 coord) {
	vec4 color = texture2D(tex, coord);
	if (!hasTransform) {
		return color;
	}
	if (color.a == 0.0) {
		return vec4(0.0, 0.0, 0.0, 0.0);
	}
	if (!hasColorTransform) {
		return color * openfl_Alphav;
	}
	color = vec4(color.rgb / color.a, color.a);
	color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);
	if (color.a > 0.0) {
		return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
	}
	return vec4(0.0, 0.0, 0.0, 0.0);
}
)";

const char* kFragmentBody = "gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);";
}  // namespace

const std::string& FlxGraphicsShader::vertexHeader() {
    // A function-local static is built on first call, so the text is ready even if another
    // global's initialiser asks for it.
    static const std::string s = kVertexHeader;
    return s;
}
const std::string& FlxGraphicsShader::vertexBody() {
    static const std::string s = kVertexBody;
    return s;
}
const std::string& FlxGraphicsShader::vertexSource() {
    static const std::string s = "#pragma header\n\nvoid main(void) {\n\t#pragma body\n}\n";
    return s;
}
const std::string& FlxGraphicsShader::fragmentHeader() {
    static const std::string s = kFragmentHeader;
    return s;
}
const std::string& FlxGraphicsShader::fragmentBody() {
    static const std::string s = kFragmentBody;
    return s;
}
const std::string& FlxGraphicsShader::fragmentSource() {
    static const std::string s = "#pragma header\n\nvoid main(void) {\n\t#pragma body\n}\n";
    return s;
}

// Each text is filled only when empty, so a shader that brings just a fragment source keeps it and
// gets the standard vertex side.
void FlxGraphicsShader::applyDefaults(openfl::Shader& sh) {
    if (sh.glVertexSource.empty()) sh.set_glVertexSource(vertexSource());
    if (sh.glFragmentSource.empty()) sh.set_glFragmentSource(fragmentSource());
    if (sh.glVertexHeader.empty()) sh.glVertexHeader = vertexHeader();
    if (sh.glVertexBody.empty()) sh.glVertexBody = vertexBody();
    if (sh.glFragmentHeader.empty()) sh.glFragmentHeader = fragmentHeader();
    if (sh.glFragmentBody.empty()) sh.glFragmentBody = fragmentBody();
}

FlxGraphicsShader::FlxGraphicsShader() { applyDefaults(*this); }

namespace {
// The renderer's default program and the texts of every shader it builds.
[[maybe_unused]] const bool registeredWithRenderer = (render::setShaderFill(&FlxGraphicsShader::applyDefaults), true);
}  // namespace
