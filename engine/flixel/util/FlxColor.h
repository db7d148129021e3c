/*
 * Holds a colour as one 32-bit word and converts implicitly to and from uint32_t, so constants,
 * literals and colours can be mixed freely. The integer getters cut channels out of that word and
 * the float getters scale them to 0..1. Since the struct has no setters, the with... methods and
 * static builders return new colours instead.
 */
#pragma once
// ARGB colour as an Int, with the colour functions the game uses. Scripts and
// JSON see a plain Int.
#include "core/Convert.h"

#include <cstdint>

struct FlxColor {
    // A default colour is opaque black, not transparent.
    uint32_t value = 0xFF000000u;

    constexpr FlxColor() = default;
    constexpr FlxColor(uint32_t argb) : value(argb) {}
    constexpr operator uint32_t() const { return value; }

    static constexpr uint32_t WHITE = 0xFFFFFFFFu;
    static constexpr uint32_t BLACK = 0xFF000000u;
    static constexpr uint32_t TRANSPARENT = 0x00000000u;
    static constexpr uint32_t RED = 0xFFFF0000u;
    // Half-strength green, as in the CSS colour names; full green is LIME.
    static constexpr uint32_t GREEN = 0xFF008000u;
    static constexpr uint32_t LIME = 0xFF00FF00u;
    static constexpr uint32_t BLUE = 0xFF0000FFu;
    static constexpr uint32_t YELLOW = 0xFFFFFF00u;
    static constexpr uint32_t CYAN = 0xFF00FFFFu;
    static constexpr uint32_t MAGENTA = 0xFFFF00FFu;
    static constexpr uint32_t GRAY = 0xFF808080u;
    static constexpr uint32_t ORANGE = 0xFFFFA500u;
    static constexpr uint32_t PINK = 0xFFFFC0CBu;
    static constexpr uint32_t PURPLE = 0xFF800080u;

    constexpr int alpha() const { return static_cast<int>((value >> 24) & 0xFF); }
    // Shifts the channel down to the low byte and masks off the rest: for 0xFFFFA500, red is 255,
    // green 165 and blue 0.
    constexpr int red() const { return static_cast<int>((value >> 16) & 0xFF); }
    constexpr int green() const { return static_cast<int>((value >> 8) & 0xFF); }
    constexpr int blue() const { return static_cast<int>(value & 0xFF); }
    double alphaFloat() const { return alpha() / 255.0; }
    double redFloat() const { return red() / 255.0; }
    double greenFloat() const { return green() / 255.0; }
    double blueFloat() const { return blue() / 255.0; }

    // Each channel clamped to 0..255.
    static FlxColor fromRGB(int r, int g, int b, int a = 255);
    // Channels run 0..1 and are rounded to the nearest byte, so 0.5 becomes 128; values beyond the
    // range are clamped.
    static FlxColor fromRGBFloat(double r, double g, double b, double a = 1);
    // Hue in degrees, saturation and brightness 0..1.
    static FlxColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    // Lightness 1 is white whatever the hue, while in fromHSB full brightness still shows the pure
    // colour.
    static FlxColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
    // Per channel, alpha included: truncate((b - a) * t + a), clamped.
    static FlxColor interpolate(FlxColor a, FlxColor b, double t = 0.5);
    // "#RRGGBB", "0xAARRGGBB", "RRGGBB" and a few colour names; null when unreadable.
    static bool fromString(std::string_view text, FlxColor& out);

    double hue() const;
    double saturation() const;
    double brightness() const;
    double lightness() const;
    FlxColor withHue(double h) const;
    FlxColor withSaturation(double s) const;
    FlxColor withBrightness(double b) const;
    // Swaps the top byte and leaves the lower 24 bits alone. Only the low 8 bits of a are used, so
    // 256 gives 0, unlike the clamping in fromRGB.
    FlxColor withAlpha(int a) const {
        return FlxColor((value & 0x00FFFFFFu) | (static_cast<uint32_t>(a & 0xFF) << 24));
    }
};

// Lets reflected members and arguments use FlxColor directly; both directions go through
// ArgbValue, so the two types share one Dynamic form.
template <>
struct Conv<FlxColor> {
    static FlxColor from(const Dynamic& d) { return FlxColor(Conv<ArgbValue>::from(d).value); }
    static Dynamic to(FlxColor c) { return Conv<ArgbValue>::to({c.value}); }
};
