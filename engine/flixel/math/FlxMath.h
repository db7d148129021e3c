#pragma once
// Number helpers ("flixel.math.FlxMath").
//  lerp(a, b, ratio)          a + ratio * (b - a)
//  bound(v, min, max)         v clamped; a missing (null) end does not bound
//  roundDecimal(v, digits)    floor(v * 10^digits + 0.5) / 10^digits
//                             (digits <= 0 rounds to a whole number)
//  remapToRange(v, a1, b1, a2, b2)  a2 + (v - a1) * (b2 - a2) / (b1 - a1)
//  inBounds(v, min, max)      min <= v <= max
//  wrap(v, min, max)          an Int wrapped into [min, max]
#include "core/Object.h"

#include <cstdint>
#include <limits>
#include <optional>

class FlxMath : public Object {
    REFLECT_CLASS_DECL(FlxMath)
public:
    FlxMath() = delete;
    static constexpr double MIN_VALUE_FLOAT = 0.0000000000000001;
    static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
    static constexpr int32_t MIN_VALUE_INT = std::numeric_limits<int32_t>::min();
    static constexpr int32_t MAX_VALUE_INT = std::numeric_limits<int32_t>::max();
    static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
    static constexpr double EPSILON = 0.0000001;

    static double lerp(double a, double b, double ratio) noexcept { return a + ratio * (b - a); }
    static double bound(double v, std::optional<double> min = std::nullopt,
                        std::optional<double> max = std::nullopt) noexcept;
    static double roundDecimal(double v, int digits) noexcept;
    static double remapToRange(double v, double start1, double stop1, double start2, double stop2) noexcept;
    static bool inBounds(double v, double min, double max) noexcept { return v >= min && v <= max; }
    static int32_t wrap(int32_t v, int32_t min, int32_t max) noexcept;
    static bool isOdd(double v) noexcept;
    static bool isEven(double v) noexcept;
    static int32_t signOf(double v) noexcept { return v < 0 ? -1 : 1; }
    static bool equal(double a, double b, double diff = EPSILON) noexcept;
};
