/*
 * Pins number helpers and time formatting to fixed results, with attention to open bounds,
 * negative halves, reversed ranges and invalid times.
 */
#include "flixel/math/FlxMath.h"
#include "flixel/util/FlxStringUtil.h"

#include "core/Reflect.h"

#include <gtest/gtest.h>

namespace {

TEST(FlxMath, Helpers) {
    EXPECT_DOUBLE_EQ(FlxMath::lerp(10, 20, 0.25), 12.5);
    EXPECT_EQ(FlxMath::bound(5, 0, 3), 3);
    EXPECT_EQ(FlxMath::bound(-1, 0, 3), 0);
    // A nullopt side is open, so -1 passes when only the maximum 3 is given.
    EXPECT_EQ(FlxMath::bound(-1, std::nullopt, 3), -1);
    EXPECT_EQ(FlxMath::bound(9, 0, std::nullopt), 9);
    struct Round {
        double v;
        int digits;
        double want;
    };
    // Halves go up, not away from zero: 2.5 gives 3 but -2.5 gives -2.
    for (auto [v, digits, want] : std::initializer_list<Round>{
             {1.2345, 2, 1.23}, {1.235, 1, 1.2}, {2.5, 0, 3}, {-2.5, 0, -2}, {0.8 * 3, 2, 2.4}, {7, 2, 7}})
        EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(v, digits), want) << v;
    // The source range may run backwards: (0.25 - 1) / (0 - 1) = 0.75.
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(0.25, 1, 0, 0, 1), 0.75);
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(5, 0, 10, 100, 200), 150);
    // Both ends belong to the range, so 0 to 3 is four values wide: 5 - 4 = 1 and -1 + 4 = 3.
    EXPECT_EQ(FlxMath::wrap(5, 0, 3), 1);
    EXPECT_EQ(FlxMath::wrap(-1, 0, 3), 3);
    const ClassInfo* cls = Classes::find("flixel.math.FlxMath");
    ASSERT_NE(cls, nullptr);
    // Called by name, a null or omitted argument leaves that bound open.
    EXPECT_EQ(cls->getStatic("bound")({Dynamic(5), Dynamic(), Dynamic(2)}).asFloat(), 2);
    EXPECT_EQ(cls->getStatic("bound")({Dynamic(-5), Dynamic(0)}).asFloat(), 0);
}

TEST(FlxStringUtil, FormatTime) {
    struct Case {
        double s;
        bool ms;
        const char* want;
    };
    // Seconds are cut, not rounded, and 3600 stays 60:00 with no hours field. Negative and NaN
    // times read as zero, and the flag adds two decimals.
    for (auto [s, ms, want] : std::initializer_list<Case>{{65, false, "1:05"},
                                                          {0, false, "0:00"},
                                                          {3600, false, "60:00"},
                                                          {59.99, false, "0:59"},
                                                          {-3, false, "0:00"},
                                                          {std::nan(""), false, "0:00"},
                                                          {61.25, true, "1:01.25"},
                                                          {10.5, true, "0:10.50"}})
        EXPECT_EQ(FlxStringUtil::formatTime(s, ms), want) << s;
}

}  // namespace
