#include "ColorSwap.h"

#include "core/Reflect.h"

REFLECT_CLASS(ColorSwapShader, FlxGraphicsShader, "ColorSwapShader") {
    c.getter("uTime", [](ColorSwapShader& s) { s.__initGL(); return s.data->get("uTime"); });
    c.getter("awesomeOutline", [](ColorSwapShader& s) { s.__initGL(); return s.data->get("awesomeOutline"); });
}

REFLECT_CLASS(ColorSwap, Object, "ColorSwap") {
    c.field("shader", &ColorSwap::shader);
    c.prop("hue", &ColorSwap::hue, &ColorSwap::set_hue);
    c.prop("saturation", &ColorSwap::saturation, &ColorSwap::set_saturation);
    c.prop("brightness", &ColorSwap::brightness, &ColorSwap::set_brightness);
    c.method("set_hue", &ColorSwap::set_hue);
    c.method("set_saturation", &ColorSwap::set_saturation);
    c.method("set_brightness", &ColorSwap::set_brightness);
}

namespace {
const char* kFragment = R"(#pragma header
uniform vec3 uTime;
uniform bool awesomeOutline;

vec3 rgb2hsv(vec3 c) {
	vec4 p = c.g >= c.b ? vec4(c.g, c.b, 0.0, -1.0 / 3.0) : vec4(c.b, c.g, -1.0, 2.0 / 3.0);
	vec4 q = c.r >= p.x ? vec4(c.r, p.y, p.z, p.x) : vec4(p.x, p.y, p.w, c.r);
	float d = q.x - min(q.w, q.y);
	float e = 1.0e-10;
	return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsv2rgb(vec3 c) {
	vec3 t = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
	return c.z * mix(vec3(1.0), clamp(t - 1.0, 0.0, 1.0), c.y);
}

void main(void) {
	vec4 color = flixel_texture2D(bitmap, openfl_TextureCoordv);
	vec3 hsv = rgb2hsv(color.rgb);
	hsv.x = hsv.x + uTime[0];
	hsv.y = clamp(hsv.y + uTime[1], 0.0, 1.0);
	hsv.z = hsv.z * (1.0 + uTime[2]);
	color = vec4(hsv2rgb(hsv), color.a);
	if (awesomeOutline && color.a <= 0.5) {
		vec2 st = 3.0 / openfl_TextureSize;
		vec2 uv = openfl_TextureCoordv;
		if (flixel_texture2D(bitmap, vec2(uv.x + st.x, uv.y)).a != 0.0
			|| flixel_texture2D(bitmap, vec2(uv.x - st.x, uv.y)).a != 0.0
			|| flixel_texture2D(bitmap, vec2(uv.x, uv.y + st.y)).a != 0.0
			|| flixel_texture2D(bitmap, vec2(uv.x, uv.y - st.y)).a != 0.0)
			color = vec4(1.0, 1.0, 1.0, 1.0);
	}
	gl_FragColor = color;
}
)";
}  // namespace

const std::string& ColorSwapShader::fragmentText() {
    static const std::string s = kFragment;
    return s;
}

namespace {
// Every colour swap shader has the same texts, so the parameters found once are
// copied (as new objects) into each new shader instead of being looked for again.
void copyParameters(const openfl::Shader& from, openfl::Shader& to) {
    to.data->reserve(from.data->size());
    for (const auto& [name, value] : from.data->fields()) {
        if (auto* p = value.as<openfl::ShaderParameter>()) {
            auto q = make<openfl::ShaderParameter>();
            q->name = p->name;
            q->type = p->type;
            q->hasType = p->hasType;
            q->__arrayLength = p->__arrayLength;
            q->__length = p->__length;
            q->__isUniform = p->__isUniform;
            q->__isBool = p->__isBool;
            q->__isInt = p->__isInt;
            q->__isFloat = p->__isFloat;
            if (p->__uniformMatrix) q->__uniformMatrix = p->__uniformMatrix->copy();
            (q->__isBool ? to.__paramBool : q->__isInt ? to.__paramInt : to.__paramFloat)->push(q);
            if (p == from.__alpha.get()) to.__alpha = q;
            if (p == from.__colorMultiplier.get()) to.__colorMultiplier = q;
            if (p == from.__colorOffset.get()) to.__colorOffset = q;
            if (p == from.__matrix.get()) to.__matrix = q;
            if (p == from.__position.get()) to.__position = q;
            if (p == from.__textureCoord.get()) to.__textureCoord = q;
            if (p == from.__textureSize.get()) to.__textureSize = q;
            if (p == from.__hasColorTransform.get()) to.__hasColorTransform = q;
            to.data->appendUnchecked(name, Dynamic(q));
        } else if (auto* in = value.as<openfl::ShaderInput>()) {
            auto j = make<openfl::ShaderInput>();
            j->name = in->name;
            j->__textureUnit = in->__textureUnit;
            j->__isUniform = in->__isUniform;
            j->filter = in->filter;
            to.__inputBitmapData->push(j);
            if (in == from.__bitmap.get()) to.__bitmap = j;
            to.data->appendUnchecked(name, Dynamic(j));
        }
    }
}
}  // namespace

ColorSwapShader::ColorSwapShader() {
    set_glFragmentSource(fragmentText());
    static openfl::Shader* const prototype = [] {
        auto p = make<FlxGraphicsShader>();
        p->set_glFragmentSource(fragmentText());
        p->__initGL();
        return static_cast<openfl::Shader*>(p.detach());
    }();
    if (glVertexSource != prototype->glVertexSource || glVertexHeader != prototype->glVertexHeader ||
        glVertexBody != prototype->glVertexBody ||
        glFragmentHeader != prototype->glFragmentHeader) {
        __initGL();
        return;
    }
    clearParameters();
    copyParameters(*prototype, *this);
    __glSourceDirty = false;
    __isGenerated = true;
}

ColorSwap::ColorSwap() : shader(make<ColorSwapShader>()) {
    if (auto* p = shader->param("uTime")) p->value = Dynamic(newDynArray({0.0, 0.0, 0.0}));
    if (auto* p = shader->param("awesomeOutline")) p->value = Dynamic(newDynArray({false}));
}

void ColorSwap::store(int index, double value) {
    auto* p = shader ? shader->param("uTime") : nullptr;
    if (!p) return;
    auto* list = p->value.asArray();
    if (!list) {
        p->value = Dynamic(newDynArray());
        list = p->value.asArray();
    }
    if (list->length() <= index) list->resizeDyn(index + 1);
    list->setDyn(index, value);
}

double ColorSwap::set_hue(double value) {
    hue = value;
    store(0, value);
    return hue;
}

double ColorSwap::set_saturation(double value) {
    saturation = value;
    store(1, value);
    return saturation;
}

double ColorSwap::set_brightness(double value) {
    brightness = value;
    store(2, value);
    return brightness;
}
