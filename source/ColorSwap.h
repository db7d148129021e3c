#pragma once
// Recolours a sprite on the graphics card: hue turn (whole turns), saturation
// offset and relative brightness, applied in HSV space to the premultiplied
// colour, so the alpha stays as sampled. The three values live in the
// shader's `uTime` value list (elements 0, 1, 2); the setters keep it in step.
// `awesomeOutline` turns pixels of alpha <= 0.5 white when a texel three texels
// away (left, right, up, down) is not transparent.
//
// Every ColorSwapShader is an instance of one shared template (texts, standard
// parameters, GL program; see openfl::Shader): each keeps only its own uTime
// and awesomeOutline parameters.
#include "core/Reflect.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"

class ColorSwapShader : public FlxGraphicsShader {
    REFLECT_CLASS_DECL(ColorSwapShader)
public:
    ColorSwapShader();
    static const std::string& fragmentText();
};

class ColorSwap : public Object {
    REFLECT_CLASS_DECL(ColorSwap)
public:
    ColorSwap();

    Ref<ColorSwapShader> shader;
    double hue = 0;
    double saturation = 0;
    double brightness = 0;

    double set_hue(double value);
    double set_saturation(double value);
    double set_brightness(double value);

private:
    void store(int index, double value);
};
