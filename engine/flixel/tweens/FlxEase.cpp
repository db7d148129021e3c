/*
 * Computes the easing curves and makes them reachable by name, as native function pointers or as
 * callable values for scripts. One table, all(), feeds the name lookup, the shared values and the
 * reflected statics. Most InOut curves squeeze an In shape into the first half and an Out shape
 * into the second, meeting at 0.5. The formulas do not clamp t, and the back and elastic curves
 * leave 0..1 on purpose.
 */
#include "flixel/tweens/FlxEase.h"

#include "core/Reflect.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kElasticPeriod = 0.4;
// With amplitude 1 the phase shift is period / 4.
constexpr double kElasticShift = kElasticPeriod / 4;

// At u = 0 the sine is at -1, which makes elasticOut(0) exactly 1 * -1 + 1 = 0 and elasticIn(1)
// equal to 1.
double elasticWave(double u) { return std::sin((u - kElasticShift) * (2 * kPi) / kElasticPeriod); }
}  // namespace

// A native curve wins over a callable; with neither, t comes back unchanged.
double EaseFunction::operator()(double t) const {
    if (native) return native(t);
    if (callable.isFunction()) return callable({t}).asFloat();
    return t;
}

double FlxEase::linear(double t) { return t; }

double FlxEase::quadIn(double t) { return t * t; }
// The same as 1 - (1 - t)^2; at 0.5 it gives 0.75.
double FlxEase::quadOut(double t) { return -t * (t - 2); }
double FlxEase::quadInOut(double t) { return t <= 0.5 ? 2 * t * t : 1 - 2 * (t - 1) * (t - 1); }

double FlxEase::cubeIn(double t) { return t * t * t; }
double FlxEase::cubeOut(double t) {
    double u = t - 1;
    return 1 + u * u * u;
}
// The factor 4 makes the halves meet: 4 * 0.5^3 = 0.5. The quartic needs 8 and the quintic 16 for
// the same reason.
double FlxEase::cubeInOut(double t) {
    if (t <= 0.5) return 4 * t * t * t;
    double u = t - 1;
    return 1 + 4 * u * u * u;
}

double FlxEase::quartIn(double t) { return t * t * t * t; }
// u is negative or 0 here. An even power loses that sign, so it is subtracted, while the cubic and
// quintic add theirs.
double FlxEase::quartOut(double t) {
    double u = t - 1;
    return 1 - u * u * u * u;
}
double FlxEase::quartInOut(double t) {
    if (t <= 0.5) return 8 * t * t * t * t;
    double u = t - 1;
    return 1 - 8 * u * u * u * u;
}

double FlxEase::quintIn(double t) { return t * t * t * t * t; }
double FlxEase::quintOut(double t) {
    double u = t - 1;
    return 1 + u * u * u * u * u;
}
double FlxEase::quintInOut(double t) {
    if (t <= 0.5) return 16 * t * t * t * t * t;
    double u = t - 1;
    return 1 + 16 * u * u * u * u * u;
}

double FlxEase::sineIn(double t) { return 1 - std::cos(kPi / 2 * t); }
double FlxEase::sineOut(double t) { return std::sin(kPi / 2 * t); }
// Half a cosine period, so one formula covers both halves.
double FlxEase::sineInOut(double t) { return 0.5 - std::cos(kPi * t) / 2; }

// The max keeps the square root from giving NaN when t leaves 0..1: at 1.1 the difference is
// -0.21, and the result is 1.
double FlxEase::circIn(double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }
double FlxEase::circOut(double t) { return std::sqrt(std::max(0.0, 1 - (t - 1) * (t - 1))); }
double FlxEase::circInOut(double t) {
    if (t <= 0.5) return (1 - std::sqrt(std::max(0.0, 1 - 4 * t * t))) / 2;
    double u = 2 * t - 2;
    return (1 + std::sqrt(std::max(0.0, 1 - u * u))) / 2;
}

double FlxEase::expoIn(double t) { return std::pow(2, 10 * (t - 1)); }
// Ends just short of 1, at 1 - 2^-10, about 0.999.
double FlxEase::expoOut(double t) { return 1 - std::pow(2, -10 * t); }
double FlxEase::expoInOut(double t) {
    if (t < 0.5) return std::pow(2, 10 * (2 * t - 1)) / 2;
    return (2 - std::pow(2, -10 * (2 * t - 1))) / 2;
}

// Dips below 0 first: at 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
double FlxEase::backIn(double t) { return t * t * ((kBack + 1) * t - kBack); }
// Rises to about 1.1 near t = 0.58, then settles at 1.
double FlxEase::backOut(double t) {
    double u = t - 1;
    return 1 + u * u * ((kBack + 1) * u + kBack);
}
double FlxEase::backInOut(double t) {
    if (t < 0.5) return backIn(2 * t) / 2;
    return 0.5 + backOut(2 * t - 1) / 2;
}

// Four parabolas, each touching 1 where it meets the next. The low points 0.75, 0.9375 and
// 0.984375 are 1 - 1/4, 1 - 1/16 and 1 - 1/64, and u is the distance from the middle of the arc.
double FlxEase::bounceOut(double t) {
    constexpr double k = 7.5625;  // 1 / (1/2.75)^2
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) {
        double u = t - 1.5 / 2.75;
        return k * u * u + 0.75;
    }
    if (t < 2.5 / 2.75) {
        double u = t - 2.25 / 2.75;
        return k * u * u + 0.9375;
    }
    double u = t - 2.625 / 2.75;
    return k * u * u + 0.984375;
}
// bounceOut turned half a turn, so the small bounces come first.
double FlxEase::bounceIn(double t) { return 1 - bounceOut(1 - t); }
double FlxEase::bounceInOut(double t) {
    if (t < 0.5) return (1 - bounceOut(1 - 2 * t)) / 2;
    return (1 + bounceOut(2 * t - 1)) / 2;
}

// The swing doubles with every 0.1 of t, and its sign changes take the result below 0 on the way.
double FlxEase::elasticIn(double t) { return -std::pow(2, 10 * (t - 1)) * elasticWave(t - 1); }
double FlxEase::elasticOut(double t) { return std::pow(2, -10 * t) * elasticWave(t) + 1; }
double FlxEase::elasticInOut(double t) {
    if (t < 0.5) return elasticIn(2 * t) / 2;
    return 0.5 + elasticOut(2 * t - 1) / 2;
}

double FlxEase::smoothStepInOut(double t) { return t * t * (3 - 2 * t); }
// Stretches the first half of the S-curve to the full range: at 1 it gives 2 * 0.5 = 1. The Out
// variant does the same with the second half, and subtracts 1 to start at 0.
double FlxEase::smoothStepIn(double t) { return 2 * smoothStepInOut(t / 2); }
double FlxEase::smoothStepOut(double t) { return 2 * smoothStepInOut(t / 2 + 0.5) - 1; }
// Unlike smoothStep, its second derivative is also 0 at both ends.
double FlxEase::smootherStepInOut(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double FlxEase::smootherStepIn(double t) { return 2 * smootherStepInOut(t / 2); }
double FlxEase::smootherStepOut(double t) { return 2 * smootherStepInOut(t / 2 + 0.5) - 1; }

// A curve missing from this table is unknown to byName(), valueOf() and scripts.
const std::vector<std::pair<const char*, EaseFn>>& FlxEase::all() {
    static const std::vector<std::pair<const char*, EaseFn>> table = {
        {"linear", &linear},
        {"quadIn", &quadIn},
        {"quadOut", &quadOut},
        {"quadInOut", &quadInOut},
        {"cubeIn", &cubeIn},
        {"cubeOut", &cubeOut},
        {"cubeInOut", &cubeInOut},
        {"quartIn", &quartIn},
        {"quartOut", &quartOut},
        {"quartInOut", &quartInOut},
        {"quintIn", &quintIn},
        {"quintOut", &quintOut},
        {"quintInOut", &quintInOut},
        {"sineIn", &sineIn},
        {"sineOut", &sineOut},
        {"sineInOut", &sineInOut},
        {"circIn", &circIn},
        {"circOut", &circOut},
        {"circInOut", &circInOut},
        {"expoIn", &expoIn},
        {"expoOut", &expoOut},
        {"expoInOut", &expoInOut},
        {"backIn", &backIn},
        {"backOut", &backOut},
        {"backInOut", &backInOut},
        {"bounceIn", &bounceIn},
        {"bounceOut", &bounceOut},
        {"bounceInOut", &bounceInOut},
        {"elasticIn", &elasticIn},
        {"elasticOut", &elasticOut},
        {"elasticInOut", &elasticInOut},
        {"smoothStepIn", &smoothStepIn},
        {"smoothStepOut", &smoothStepOut},
        {"smoothStepInOut", &smoothStepInOut},
        {"smootherStepIn", &smootherStepIn},
        {"smootherStepOut", &smootherStepOut},
        {"smootherStepInOut", &smootherStepInOut},
    };
    return table;
}

// The match is case-sensitive, so "quadinout" gives null.
EaseFn FlxEase::byName(std::string_view name) {
    for (const auto& [n, fn] : all())
        if (name == n) return fn;
    return nullptr;
}

// Looks the curve up by function pointer; one that is not in all(), or null, gives an empty
// Dynamic.
Dynamic FlxEase::valueOf(EaseFn fn) {
    // One shared value per curve, so reading a curve twice gives the same object.
    static const std::vector<std::pair<EaseFn, Dynamic>> values = [] {
        std::vector<std::pair<EaseFn, Dynamic>> v;
        for (const auto& [n, f] : all()) v.emplace_back(f, Dynamic(make<NativeEase>(f, n)));
        return v;
    }();
    for (const auto& [f, d] : values)
        if (f == fn) return d;
    return Dynamic();
}

REFLECT_CLASS(FlxEase, Object, "flixel.tweens.FlxEase") {
    for (const auto& [name, fn] : FlxEase::all()) {
        // The getter runs after this loop has ended, so it captures its own copy of the pointer.
        EaseFn f = fn;
        c.staticGetter(name, [f]() { return FlxEase::valueOf(f); });
    }
}
