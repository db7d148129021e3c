/*
 * Converts colours between packed ARGB, float channels, hue-based models and text. HSB and HSL
 * input both reduce to a chroma and an offset that fromChroma turns into channels, and the results
 * pass through fromRGB, which clamps and packs them. The hue, saturation and brightness getters go
 * the other way, and the withHue family combines both directions to change one component.
 */
#include "flixel/util/FlxColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace {
int clampByte(int v) { return std::clamp(v, 0, 255); }
// Truncates toward zero, which is why fromRGBFloat rounds before calling it.
int clampByte(double v) { return std::clamp(static_cast<int>(v), 0, 255); }
// Hue picks one of six 60-degree sectors; one channel gets the full chroma, a neighbour gets x,
// and match lifts all three. Hue 30 with chroma 1 and match 0 gives h 0.5 and x 0.5, so red 1 and
// green 0.5: 0xFFFF8000.
FlxColor fromChroma(double hue, double chroma, double match, double alpha) {
    hue = std::fmod(hue, 360.0);
    // fmod keeps the sign, so -60 is moved to 300.
    if (hue < 0) hue += 360;
    double h = hue / 60.0;
    double x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1) r = chroma, g = x;
    else if (h < 2) r = x, g = chroma;
    else if (h < 3) g = chroma, b = x;
    else if (h < 4) g = x, b = chroma;
    else if (h < 5) r = x, b = chroma;
    else r = chroma, b = x;
    return FlxColor::fromRGBFloat(r + match, g + match, b + match, alpha);
}
}  // namespace

FlxColor FlxColor::fromRGB(int r, int g, int b, int a) {
    return FlxColor((static_cast<uint32_t>(clampByte(a)) << 24) | (static_cast<uint32_t>(clampByte(r)) << 16) |
                    (static_cast<uint32_t>(clampByte(g)) << 8) | static_cast<uint32_t>(clampByte(b)));
}

FlxColor FlxColor::fromRGBFloat(double r, double g, double b, double a) {
    return fromRGB(clampByte(std::round(r * 255)), clampByte(std::round(g * 255)), clampByte(std::round(b * 255)),
                   clampByte(std::round(a * 255)));
}

FlxColor FlxColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
    double chroma = brightness * saturation;
    return fromChroma(hue, chroma, brightness - chroma, alpha);
}

FlxColor FlxColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
    // Chroma peaks at lightness 0.5 and falls to 0 at black and white. Lightness 0.75 at full
    // saturation gives chroma 0.5 and match 0.5, so hue 0 yields 0xFFFF8080.
    double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    return fromChroma(hue, chroma, lightness - chroma / 2, alpha);
}

FlxColor FlxColor::interpolate(FlxColor a, FlxColor b, double t) {
    // Halfway from 0 to 255 gives 127, since 127.5 is truncated. A t outside 0..1 extrapolates
    // until the channel hits its limit.
    auto mix = [t](int x, int y) { return clampByte(static_cast<int>((y - x) * t + x)); };
    return fromRGB(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                   mix(a.alpha(), b.alpha()));
}

// Trims spaces, ignores case and tries the names before hex digits. On false, out is left
// untouched.
bool FlxColor::fromString(std::string_view text, FlxColor& out) {
    std::string s(text);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
    std::string lower = s;
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static const std::pair<const char*, uint32_t> names[] = {
        {"white", WHITE}, {"black", BLACK}, {"transparent", TRANSPARENT}, {"red", RED},   {"green", GREEN},
        {"lime", LIME},   {"blue", BLUE},   {"yellow", YELLOW},           {"cyan", CYAN}, {"magenta", MAGENTA},
        {"gray", GRAY},   {"grey", GRAY},   {"orange", ORANGE},           {"pink", PINK}, {"purple", PURPLE}};
    for (const auto& [name, v] : names)
        if (lower == name) {
            out = FlxColor(v);
            return true;
        }
    std::string hex;
    if (lower.rfind("0x", 0) == 0) hex = lower.substr(2);
    else if (!lower.empty() && lower[0] == '#') hex = lower.substr(1);
    else hex = lower;
    // Eight digits fill 32 bits exactly. With this limit and the digit check below, std::stoul
    // cannot throw for bad or oversized input.
    if (hex.empty() || hex.size() > 8) return false;
    for (char ch : hex)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    uint32_t v = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    // Up to six digits carry no alpha, so the colour is made opaque: "FF0000" becomes 0xFFFF0000,
    // while "00FF0000" keeps its alpha of 0.
    if (hex.size() <= 6) v |= 0xFF000000u;
    out = FlxColor(v);
    return true;
}

double FlxColor::hue() const {
    double r = redFloat(), g = greenFloat(), b = blueFloat();
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double d = mx - mn;
    // Greys have no hue; 0 is returned and the division by d is avoided.
    if (d == 0) return 0;
    double h;
    if (mx == r) h = std::fmod((g - b) / d, 6.0);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h *= 60;
    // Hues between magenta and red come out negative: magenta gives -1, so -60, returned as 300.
    return h < 0 ? h + 360 : h;
}

double FlxColor::brightness() const { return std::max({redFloat(), greenFloat(), blueFloat()}); }

double FlxColor::saturation() const {
    double mx = brightness();
    double mn = std::min({redFloat(), greenFloat(), blueFloat()});
    // Black would divide by zero, so its saturation is 0.
    return mx == 0 ? 0 : (mx - mn) / mx;
}

double FlxColor::lightness() const {
    double mx = brightness();
    double mn = std::min({redFloat(), greenFloat(), blueFloat()});
    return (mx + mn) / 2;
}

// Alpha is kept. On a grey this changes nothing, because its saturation is 0 and the new hue has
// no chroma to act on.
FlxColor FlxColor::withHue(double h) const { return fromHSB(h, saturation(), brightness(), alphaFloat()); }
FlxColor FlxColor::withSaturation(double s) const { return fromHSB(hue(), s, brightness(), alphaFloat()); }
FlxColor FlxColor::withBrightness(double b) const { return fromHSB(hue(), saturation(), b, alphaFloat()); }
