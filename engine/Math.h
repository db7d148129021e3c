#pragma once
// Number functions ("Math"). round, floor and ceil give 32-bit Ints through
// the one checked conversion (NaN gives 0, out-of-range values clamp);
// round is floor(v + 0.5), so halves go up also below zero (-2.5 -> -2).
// fround, ffloor and fceil keep the result a Float. min, max and abs work on
// Floats; a NaN argument to min or max gives NaN. random is in [0, 1).
#include "core/Object.h"

#include <cmath>
#include <cstdint>
#include <limits>

class Math : public Object {
    REFLECT_CLASS_DECL(Math)
public:
    Math() = delete;
    static constexpr double PI = 3.141592653589793;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    static constexpr double POSITIVE_INFINITY = std::numeric_limits<double>::infinity();
    static constexpr double NEGATIVE_INFINITY = -std::numeric_limits<double>::infinity();

    static int32_t round(double v) noexcept;
    static int32_t floor(double v) noexcept;
    static int32_t ceil(double v) noexcept;
    static double fround(double v) noexcept { return std::floor(v + 0.5); }
    static double ffloor(double v) noexcept { return std::floor(v); }
    static double fceil(double v) noexcept { return std::ceil(v); }
    static double abs(double v) noexcept { return std::fabs(v); }
    static double min(double a, double b) noexcept;
    static double max(double a, double b) noexcept;
    static double sqrt(double v) noexcept { return std::sqrt(v); }
    static double pow(double a, double b) noexcept { return std::pow(a, b); }
    static double exp(double v) noexcept { return std::exp(v); }
    static double log(double v) noexcept { return std::log(v); }
    static double sin(double v) noexcept { return std::sin(v); }
    static double cos(double v) noexcept { return std::cos(v); }
    static double tan(double v) noexcept { return std::tan(v); }
    static double asin(double v) noexcept { return std::asin(v); }
    static double acos(double v) noexcept { return std::acos(v); }
    static double atan(double v) noexcept { return std::atan(v); }
    static double atan2(double y, double x) noexcept { return std::atan2(y, x); }
    static bool isNaN(double v) noexcept { return std::isnan(v); }
    static bool isFinite(double v) noexcept { return std::isfinite(v); }
    static double random();
};
