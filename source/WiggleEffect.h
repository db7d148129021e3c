#pragma once
// Ripples a sprite's picture: the texture coordinate is pushed by a sine wave
// of one of five kinds. The texel is read directly (no alpha or colour
// transform). Time moves only through update and setValue.
#include "core/Reflect.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"

enum class WiggleEffectType : int { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };
REFLECT_ENUM_DECL(WiggleEffectType)

class WiggleShader : public FlxGraphicsShader {
    REFLECT_CLASS_DECL(WiggleShader)
public:
    WiggleShader();
};

class WiggleEffect : public Object {
    REFLECT_CLASS_DECL(WiggleEffect)
public:
    WiggleEffect();

    Ref<WiggleShader> shader = make<WiggleShader>();
    WiggleEffectType effectType = WiggleEffectType::DREAMY;
    double waveSpeed = 0;
    double waveFrequency = 0;
    double waveAmplitude = 0;

    void update(double elapsed);
    void setValue(double value);
    WiggleEffectType set_effectType(WiggleEffectType value);
    double set_waveSpeed(double value);
    double set_waveFrequency(double value);
    double set_waveAmplitude(double value);
};
