/*
 * Implements the number helpers that are not inline in the header and binds the whole set to
 * script names. The functions keep no state, so a result depends on the arguments alone.
 */
#include "flixel/math/FlxMath.h"

#include "core/Reflect.h"

#include <cmath>

namespace {
std::optional<double> optionalNumber(const Dynamic& d) {
    if (d.isNull()) return std::nullopt;
    return d.asFloat();
}
}  // namespace

REFLECT_CLASS(FlxMath, Object, "flixel.math.FlxMath") {
    c.staticGetter("MIN_VALUE_FLOAT", []() -> double { return FlxMath::MIN_VALUE_FLOAT; });
    c.staticGetter("MAX_VALUE_FLOAT", []() -> double { return FlxMath::MAX_VALUE_FLOAT; });
    c.staticGetter("MIN_VALUE_INT", []() -> int32_t { return FlxMath::MIN_VALUE_INT; });
    c.staticGetter("MAX_VALUE_INT", []() -> int32_t { return FlxMath::MAX_VALUE_INT; });
    c.staticGetter("SQUARE_ROOT_OF_TWO", []() -> double { return FlxMath::SQUARE_ROOT_OF_TWO; });
    c.staticGetter("EPSILON", []() -> double { return FlxMath::EPSILON; });
    c.staticMethod("lerp", &FlxMath::lerp);
    // Bound raw so that a null end reaches bound() as an empty optional, which means no limit, and
    // not as a number.
    c.rawStaticMethod("bound", [](const Args& a) {
        return Dynamic(FlxMath::bound(a[0].asFloat(), optionalNumber(a[1]), optionalNumber(a[2])));
    });
    c.staticMethod("roundDecimal", &FlxMath::roundDecimal);
    c.staticMethod("remapToRange", &FlxMath::remapToRange);
    c.staticMethod("inBounds", &FlxMath::inBounds);
    c.staticMethod("wrap", &FlxMath::wrap);
    c.staticMethod("isOdd", &FlxMath::isOdd);
    c.staticMethod("isEven", &FlxMath::isEven);
    c.staticMethod("signOf", &FlxMath::signOf);
    c.staticMethod("equal", &FlxMath::equal, {FlxMath::EPSILON});
}

// The lower end is applied first and the upper end last, so max wins when the ends are crossed:
// bound(5, 10, 3) raises 5 to 10, then returns 3.
double FlxMath::bound(double v, std::optional<double> min, std::optional<double> max) noexcept {
    double lower = (min && v < *min) ? *min : v;
    return (max && lower > *max) ? *max : lower;
}

// Halves go up, also below zero: roundDecimal(-2.5, 0) is floor(-2.0) = -2.
double FlxMath::roundDecimal(double v, int digits) noexcept {
    double mult = 1;
    for (int i = 0; i < digits; ++i) mult *= 10;
    return std::floor(v * mult + 0.5) / mult;
}

// The result is not clamped: 15 mapped from 0..10 to 0..100 gives 150.
double FlxMath::remapToRange(double v, double start1, double stop1, double start2, double stop2) noexcept {
    return start2 + (v - start1) * ((stop2 - start2) / (stop1 - start1));
}

// Both ends belong to the range, hence the + 1, and the 64-bit type keeps max - min from
// overflowing. C++ % keeps the sign of the left side, so a negative remainder is shifted up:
// wrap(-1, 0, 4) has range 5 and r = -1, which becomes 4. A range with max below min returns min.
int32_t FlxMath::wrap(int32_t v, int32_t min, int32_t max) noexcept {
    int64_t range = int64_t(max) - min + 1;
    if (range <= 0) return min;
    int64_t r = (int64_t(v) - min) % range;
    if (r < 0) r += range;
    return static_cast<int32_t>(min + r);
}

// The fraction is dropped first, so 3.7 counts as 3. fmod keeps the sign (-3 gives -1), so the
// test is against 0, not 1.
bool FlxMath::isOdd(double v) noexcept { return std::fmod(std::trunc(v), 2) != 0; }
bool FlxMath::isEven(double v) noexcept { return std::fmod(std::trunc(v), 2) == 0; }
bool FlxMath::equal(double a, double b, double diff) noexcept { return std::fabs(a - b) <= diff; }
