/*
 * Checks number parsing, rounding, text conversion, type tests and random numbers against tables
 * of inputs and expected results. The tables concentrate on edges: trailing text, missing digits,
 * overflow, NaN and halves. Some calls are repeated through the reflection layer, where the type
 * of the returned value matters as well as its size.
 */
#include "Math.h"
#include "Std.h"

#include "core/Reflect.h"

#include <gtest/gtest.h>

namespace {

TEST(Std, ParseInt) {
    struct Case {
        const char* text;
        std::optional<int32_t> want;
    };
    // Leading white space and a sign are accepted, and reading stops at the first character that
    // does not fit. Hexadecimal values wrap to 32 bits, so 0xFFFFFFFF is -1, while decimal ones
    // stop at the limits of the type. "0x" without digits is 0, but text with no leading number at
    // all is nullopt.
    for (auto [text, want] : std::initializer_list<Case>{{"42", 42},
                                                         {"  -17abc", -17},
                                                         {"+5", 5},
                                                         {"\t\n 7", 7},
                                                         {"0x1F", 31},
                                                         {"0XfF", 255},
                                                         {"-0x10", -16},
                                                         {"0xFFFFFFFF", -1},
                                                         {"0xFF00FF00", static_cast<int32_t>(0xFF00FF00u)},
                                                         {"0x", 0},
                                                         {"12.9", 12},
                                                         {"99999999999", INT32_MAX},
                                                         {"-99999999999", INT32_MIN},
                                                         {"", std::nullopt},
                                                         {"abc", std::nullopt},
                                                         {"-", std::nullopt},
                                                         {" x1", std::nullopt},
                                                         {".5", std::nullopt}})
        EXPECT_EQ(Std::parseInt(text), want) << '"' << text << '"';
    // By name, no number reads null.
    const ClassInfo* std = Classes::find("Std");
    ASSERT_NE(std, nullptr);
    EXPECT_TRUE(std->getStatic("parseInt")({Dynamic("nope")}).isNull());
    // The result must be an integer and not a float of the same value.
    EXPECT_TRUE(std->getStatic("parseInt")({Dynamic("3")}).isInt());
}

TEST(Std, ParseFloat) {
    struct Case {
        const char* text;
        double want;
    };
    // An unfinished exponent is dropped, so "1e" is 1. Hexadecimal is not read here: "0x10" stops
    // at the x and gives 0. Too large a number becomes infinity and too small a one becomes 0.
    for (auto [text, want] : std::initializer_list<Case>{{"1.5", 1.5},
                                                         {"  -2.25xyz", -2.25},
                                                         {"5.", 5},
                                                         {".5", 0.5},
                                                         {"1e3", 1000},
                                                         {"1e", 1},
                                                         {"2E-2", 0.02},
                                                         {"+3", 3},
                                                         {"0x10", 0},
                                                         {"1e999", HUGE_VAL},
                                                         {"1e-999", 0}})
        EXPECT_EQ(Std::parseFloat(text), want) << '"' << text << '"';
    // NaN equals nothing, itself included, so these cases cannot sit in the table above, which
    // compares with EXPECT_EQ.
    for (const char* bad : {"", "abc", ".", "-", "e5", "NaN"}) EXPECT_TRUE(std::isnan(Std::parseFloat(bad))) << bad;
}

TEST(Std, ConversionsAndTypeTests) {
    struct Case {
        double v;
        int32_t trunc, round, floor, ceil;
    };
    // Halves round upwards, not away from zero: 2.5 gives 3 but -2.5 gives -2, as floor(v + 0.5)
    // would. NaN becomes 0 in all four functions, and values outside the 32-bit range stop at its
    // limits, infinity too.
    for (auto c : std::initializer_list<Case>{{2.9, 2, 3, 2, 3},
                                              {-2.9, -2, -3, -3, -2},
                                              {2.5, 2, 3, 2, 3},
                                              {-2.5, -2, -2, -3, -2},
                                              {-0.5, 0, 0, -1, 0},
                                              {std::nan(""), 0, 0, 0, 0},
                                              {1e20, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
                                              {-HUGE_VAL, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}}) {
        EXPECT_EQ(Std::int_(c.v), c.trunc) << c.v;
        EXPECT_EQ(Math::round(c.v), c.round) << c.v;
        EXPECT_EQ(Math::floor(c.v), c.floor) << c.v;
        EXPECT_EQ(Math::ceil(c.v), c.ceil) << c.v;
    }
    EXPECT_EQ(Std::string(Dynamic(52.5)), "52.5");
    // A whole float prints without a decimal part.
    EXPECT_EQ(Std::string(Dynamic(100.0)), "100");
    EXPECT_EQ(Std::string(Dynamic(newDynArray({1, "a"}))), "[1,a]");
    EXPECT_TRUE(Std::isOfType(Dynamic(newDynArray()), &ArrayBase::staticClass()));
    EXPECT_FALSE(Std::isOfType(Dynamic(newAnon()), &ArrayBase::staticClass()));
    // Null is an instance of nothing, not even of the base class.
    EXPECT_FALSE(Std::isOfType(Dynamic(), &Object::staticClass()));
    // The draws are random, so only the range can be checked: the upper bound is left out, for the
    // integers and for the floats.
    for (int i = 0; i < 50; ++i) {
        int r = Std::random(3);
        EXPECT_TRUE(r >= 0 && r < 3);
        double f = Math::random();
        EXPECT_TRUE(f >= 0 && f < 1);
    }
    // No integer lies in an empty range; the answer is 0 rather than an error.
    EXPECT_EQ(Std::random(0), 0);
    // NaN wins over a number, unlike std::fmax, which would return the 1.
    EXPECT_TRUE(std::isnan(Math::max(1, Math::NaN)));
    // Floor called by name must give an integer, even though its argument is a float.
    EXPECT_TRUE(Classes::find("Math")->getStatic("floor")({Dynamic(-1.5)}).isInt());
}

}  // namespace
