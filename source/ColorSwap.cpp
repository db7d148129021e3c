/*
 * Recolours a sprite by shifting hue, saturation and brightness in a fragment shader. ColorSwap
 * keeps each value twice, in a field for reading and in its shader's uTime list for drawing, and
 * the setters keep the two in step. Writing a field directly would therefore leave the picture
 * unchanged.
 */
#include "ColorSwap.h"

#include "core/Reflect.h"

REFLECT_CLASS(ColorSwapShader, FlxGraphicsShader, "ColorSwapShader") {
    // The parameters are created by __initGL, so it runs before the lookup.
    c.getter("uTime", [](ColorSwapShader& s) {
        s.__initGL();
        return s.data->get("uTime");
    });
    c.getter("awesomeOutline", [](ColorSwapShader& s) {
        s.__initGL();
        return s.data->get("awesomeOutline");
    });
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
// uTime holds the hue, saturation and brightness shifts in that order. Hue counts in whole turns
// and wraps through fract: 0.9 shifted by 0.2 draws as 0.1. Saturation is added and clamped, while
// brightness scales: a shift of 0.5 turns 0.4 into 0.6, and -1 gives black. With awesomeOutline, a
// pixel of alpha 0.5 or less turns white when a pixel three texels left, right, above or below is
// not fully transparent.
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

// Every colour swap shader is an instance of one template: the texts, the
// standard parameters and the program are shared, uTime and awesomeOutline
// are each shader's own.
ColorSwapShader::ColorSwapShader() : FlxGraphicsShader(NoTexts{}) {
    // Built once, by the first shader constructed. detach gives up the owning reference without
    // releasing it, so the prototype stays alive for later shaders.
    static openfl::Shader* const prototype = [] {
        auto p = make<FlxGraphicsShader>();
        p->set_glFragmentSource(fragmentText());
        p->__initGL();
        return static_cast<openfl::Shader*>(p.detach());
    }();
    shareTemplate(Ref<openfl::Shader>(prototype));
}

ColorSwap::ColorSwap() : shader(make<ColorSwapShader>()) {
    // Zeros leave the colours as they are: nothing is added, and brightness is scaled by 1.
    if (auto* p = shader->param("uTime")) p->value = Dynamic(newDynArray({0.0, 0.0, 0.0}));
    if (auto* p = shader->param("awesomeOutline")) p->value = Dynamic(newDynArray({false}));
}

void ColorSwap::store(int index, double value) {
    auto* p = shader ? shader->param("uTime") : nullptr;
    if (!p) return;
    // The list can be replaced from outside, so a missing one is created and a short one grown:
    // writing index 2 to a list of one entry first makes it three long.
    auto* list = p->value.asArray();
    if (!list) {
        p->value = Dynamic(newDynArray());
        list = p->value.asArray();
    }
    if (list->length() <= index) list->resizeDyn(index + 1);
    list->setDyn(index, value);
}

// The field is set even when there is no shader to store the value in.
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
