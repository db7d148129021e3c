#pragma once
// Easing curves: each maps linear progress t in 0..1 to eased progress.
//
// The curves follow the classic Penner shapes with these constants: back
// overshoot 1.70158 (also for backInOut), elastic amplitude 1 and period 0.4,
// bounce in steps of 1/2.75. smoothStepInOut = t^2 (3 - 2t), smoothStepIn(t) =
// 2 * smoothStepInOut(t / 2), smoothStepOut(t) = 2 * smoothStepInOut(t / 2 + 1/2)
// - 1; the smootherStep trio uses t^3 (t (6t - 15) + 10) the same way. Expo
// curves start at 2^-10 rather than 0; tweens land exactly on their end value
// whatever the curve gives at 1.
//
// Scripts read the curves by name as statics of "flixel.tweens.FlxEase"; the
// value is a callable that can be passed back as a tween's `ease`.
#include "core/Convert.h"
#include "core/Function.h"

#include <string_view>
#include <utility>
#include <vector>

using EaseFn = double (*)(double);

// A tween's ease: a built-in curve (called directly) or any callable value.
// Empty means linear.
struct EaseFunction {
    EaseFn native = nullptr;
    Dynamic callable;

    EaseFunction() = default;
    EaseFunction(EaseFn fn) : native(fn) {}
    explicit EaseFunction(Dynamic fn) : callable(std::move(fn)) {}
    explicit operator bool() const { return native || callable.isFunction(); }
    double operator()(double t) const;
};

// The callable value of a built-in curve.
class NativeEase final : public Function {
public:
    NativeEase(EaseFn fn, std::string name) : fn(fn) {
        name_ = std::move(name);
        fn_ = [fn](const Args& a) { return Dynamic(fn(a[0].asFloat())); };
    }
    EaseFn fn;
};

class FlxEase : public Object {
    REFLECT_CLASS_DECL(FlxEase)
public:
    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);
    static double smoothStepIn(double t);
    static double smoothStepOut(double t);
    static double smoothStepInOut(double t);
    static double smootherStepIn(double t);
    static double smootherStepOut(double t);
    static double smootherStepInOut(double t);

    // Every curve with its name ("quadInOut"), in family order.
    static const std::vector<std::pair<const char*, EaseFn>>& all();
    // The curve of that exact name; null when unknown.
    static EaseFn byName(std::string_view name);
    // The shared callable value of a built-in curve (null for an unknown one).
    static Dynamic valueOf(EaseFn fn);
};

template <>
struct Conv<EaseFunction> {
    static EaseFunction from(const Dynamic& d) {
        if (auto* n = d.as<NativeEase>()) return EaseFunction(n->fn);
        if (d.isFunction()) return EaseFunction(d);
        return {};
    }
    static Dynamic to(const EaseFunction& e) { return e.native ? FlxEase::valueOf(e.native) : e.callable; }
};
