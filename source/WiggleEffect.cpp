/*
 * Shifts a sprite's texture lookups with a sine-wave fragment shader and exposes the controls to
 * reflection. WiggleEffect owns a WiggleShader; its setters store a value in a field and copy it
 * into the matching uniform, while update and setValue work on uTime, which has no field of its
 * own. Writing a public field directly skips the uniform and leaves the picture unchanged.
 */
#include "WiggleEffect.h"

#include "core/Reflect.h"

// Same order as the enum and the EFFECT_TYPE constants in the shader, which have to agree because
// set_effectType sends the enum's number.
REFLECT_ENUM(WiggleEffectType, "WiggleEffectType") {
    for (const char* n : {"DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL", "HEAT_WAVE_VERTICAL", "FLAG"}) c.value(n);
}

REFLECT_CLASS(WiggleShader, FlxGraphicsShader, "WiggleShader") {
    for (const char* n : {"tx", "uTime", "effectType", "uSpeed", "uFrequency", "uWaveAmplitude"}) {
        // The getter outlives this loop, so it captures its own copy of the name.
        std::string name = n;
        c.getter(n, [name](WiggleShader& s) {
            s.__initGL();
            return s.data->get(name);
        });
    }
}

REFLECT_CLASS(WiggleEffect, Object, "WiggleEffect") {
    c.field("shader", &WiggleEffect::shader);
    c.prop("effectType", &WiggleEffect::effectType, &WiggleEffect::set_effectType);
    c.prop("waveSpeed", &WiggleEffect::waveSpeed, &WiggleEffect::set_waveSpeed);
    c.prop("waveFrequency", &WiggleEffect::waveFrequency, &WiggleEffect::set_waveFrequency);
    c.prop("waveAmplitude", &WiggleEffect::waveAmplitude, &WiggleEffect::set_waveAmplitude);
    c.method("update", &WiggleEffect::update);
    c.method("setValue", &WiggleEffect::setValue);
    c.method("set_effectType", &WiggleEffect::set_effectType);
    c.method("set_waveSpeed", &WiggleEffect::set_waveSpeed);
    c.method("set_waveFrequency", &WiggleEffect::set_waveFrequency);
    c.method("set_waveAmplitude", &WiggleEffect::set_waveAmplitude);
}

namespace {
// wiggle returns the coordinate to sample instead of pt. DREAMY shifts x by a wave along y and
// WAVY shifts y by a wave along x; the heat waves shift an axis by a wave along itself, which
// stretches and squeezes it. FLAG shifts both, and its 5.0 and 10.0 terms slant each wave across
// the other axis. An amplitude of 0 gives the plain picture.
const char* kFragment = R"(#pragma header
//uniform float tx, ty; // x,y waves phase
uniform float uTime;

const int EFFECT_TYPE_DREAMY = 0;
const int EFFECT_TYPE_WAVY = 1;
const int EFFECT_TYPE_HEAT_WAVE_HORIZONTAL = 2;
const int EFFECT_TYPE_HEAT_WAVE_VERTICAL = 3;
const int EFFECT_TYPE_FLAG = 4;

uniform int effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

vec2 wiggle(vec2 pt) {
	float x = 0.0;
	float y = 0.0;
	float t = uTime * uSpeed;
	if (effectType == EFFECT_TYPE_DREAMY) {
		x = sin(pt.y * uFrequency + t) * uWaveAmplitude;
	} else if (effectType == EFFECT_TYPE_WAVY) {
		y = sin(pt.x * uFrequency + t) * uWaveAmplitude;
	} else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL) {
		x = sin(pt.x * uFrequency + t) * uWaveAmplitude;
	} else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL) {
		y = sin(pt.y * uFrequency + t) * uWaveAmplitude;
	} else if (effectType == EFFECT_TYPE_FLAG) {
		x = sin(pt.x * uFrequency + 5.0 * pt.y + t) * uWaveAmplitude;
		y = sin(pt.y * uFrequency + 10.0 * pt.x + t) * uWaveAmplitude;
	}
	return vec2(pt.x + x, pt.y + y);
}

void main(void) {
	gl_FragColor = texture2D(bitmap, wiggle(openfl_TextureCoordv));
}
)";

// Uniform values are held as lists, so a single number is wrapped in a list of one. A name the
// shader has no parameter for is ignored.
void setSingle(WiggleShader& s, const char* name, const Dynamic& v) {
    s.__initGL();
    if (auto* p = s.param(name)) p->value = Dynamic(newDynArray({v}));
}
}  // namespace

WiggleShader::WiggleShader() {
    // The source has to be in place before __initGL, which sets the shader up from it.
    set_glFragmentSource(kFragment);
    __initGL();
}

// Starts the clock at 0 and gives update a list to add to.
WiggleEffect::WiggleEffect() { setSingle(*shader, "uTime", 0.0); }

// Adds to the stored time in place: 1.5 with an elapsed of 0.25 becomes 1.75. A missing or empty
// list counts as time 0 and is given one slot before the write.
void WiggleEffect::update(double elapsed) {
    auto* p = shader->param("uTime");
    if (!p) return;
    auto* list = p->value.asArray();
    if (!list) {
        p->value = Dynamic(newDynArray());
        list = p->value.asArray();
    }
    double now = list->length() > 0 ? list->getDyn(0).asFloat() : 0.0;
    if (list->length() == 0) list->resizeDyn(1);
    list->setDyn(0, now + elapsed);
}

void WiggleEffect::setValue(double value) {
    auto* p = shader->param("uTime");
    if (!p) return;
    auto* list = p->value.asArray();
    if (!list) {
        p->value = Dynamic(newDynArray({value}));
        return;
    }
    if (list->length() == 0) list->resizeDyn(1);
    list->setDyn(0, value);
}

WiggleEffectType WiggleEffect::set_effectType(WiggleEffectType value) {
    effectType = value;
    setSingle(*shader, "effectType", static_cast<int>(value));
    return value;
}

// The shader multiplies time by speed, so a change while running makes the wave jump: at time 10,
// going from speed 1 to 2 moves the phase from 10 to 20.
double WiggleEffect::set_waveSpeed(double value) {
    waveSpeed = value;
    setSingle(*shader, "uSpeed", value);
    return value;
}

double WiggleEffect::set_waveFrequency(double value) {
    waveFrequency = value;
    setSingle(*shader, "uFrequency", value);
    return value;
}

// Measured in texture coordinates: 0.05 moves a lookup by at most a twentieth of the texture on an
// axis.
double WiggleEffect::set_waveAmplitude(double value) {
    waveAmplitude = value;
    setSingle(*shader, "uWaveAmplitude", value);
    return value;
}
