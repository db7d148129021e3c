/*
 * Publishes the number functions as static members callable by name and defines those not written
 * inline in the header. The Int-valued roundings finish in the shared conversion helpers, while
 * the rest stay in double. Only random keeps state between calls.
 */
#include "Math.h"

#include "core/Reflect.h"

#include <random>

REFLECT_CLASS(Math, Object, "Math") {
    c.staticGetter("PI", []() -> double { return Math::PI; });
    c.staticGetter("NaN", []() -> double { return Math::NaN; });
    c.staticGetter("POSITIVE_INFINITY", []() -> double { return Math::POSITIVE_INFINITY; });
    c.staticGetter("NEGATIVE_INFINITY", []() -> double { return Math::NEGATIVE_INFINITY; });
    c.staticMethod("round", &Math::round);
    c.staticMethod("floor", &Math::floor);
    c.staticMethod("ceil", &Math::ceil);
    c.staticMethod("fround", &Math::fround);
    c.staticMethod("ffloor", &Math::ffloor);
    c.staticMethod("fceil", &Math::fceil);
    c.staticMethod("abs", &Math::abs);
    c.staticMethod("min", &Math::min);
    c.staticMethod("max", &Math::max);
    c.staticMethod("sqrt", &Math::sqrt);
    c.staticMethod("pow", &Math::pow);
    c.staticMethod("exp", &Math::exp);
    c.staticMethod("log", &Math::log);
    c.staticMethod("sin", &Math::sin);
    c.staticMethod("cos", &Math::cos);
    c.staticMethod("tan", &Math::tan);
    c.staticMethod("asin", &Math::asin);
    c.staticMethod("acos", &Math::acos);
    c.staticMethod("atan", &Math::atan);
    c.staticMethod("atan2", &Math::atan2);
    c.staticMethod("isNaN", &Math::isNaN);
    c.staticMethod("isFinite", &Math::isFinite);
    c.staticMethod("random", &Math::random);
}

int32_t Math::round(double v) noexcept { return roundToInt(v); }
// Floors first because toInt truncates toward zero: -2.5 becomes -3 here, but would give -2
// without it.
int32_t Math::floor(double v) noexcept { return toInt(std::floor(v)); }
int32_t Math::ceil(double v) noexcept { return toInt(std::ceil(v)); }

double Math::min(double a, double b) noexcept {
    // Comparisons with NaN are false, so without this test min(NaN, 1) would return 1 while min(1,
    // NaN) returned NaN.
    if (std::isnan(a) || std::isnan(b)) return NaN;
    return a < b ? a : b;
}
double Math::max(double a, double b) noexcept {
    if (std::isnan(a) || std::isnan(b)) return NaN;
    return a > b ? a : b;
}

double Math::random() {
    // Seeded once, on the first call; later calls continue the same sequence.
    static std::mt19937_64 gen{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}
