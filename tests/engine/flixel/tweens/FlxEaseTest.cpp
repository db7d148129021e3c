/*
 * Checks the easing curves by name, at their ends, by symmetry and at chosen points. The names are
 * built from kFamilies and the suffixes In, Out and InOut, and ease() turns a name into a native
 * function. A new family must be added to that table, since the first test compares its size with
 * FlxEase::all().
 */
#include "core/Reflect.h"
#include "flixel/tweens/FlxEase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const char* const kFamilies[] = {"quad", "cube", "quart",  "quint",   "sine",       "circ",
                                 "expo", "back", "bounce", "elastic", "smoothStep", "smootherStep"};

EaseFn ease(const std::string& name) {
    EaseFn fn = FlxEase::byName(name);
    EXPECT_NE(fn, nullptr) << name;
    // The failure is already recorded above; returning linear keeps the caller from calling a null
    // pointer.
    return fn ? fn : &FlxEase::linear;
}

}  // namespace

TEST(FlxEase, EveryCurveIsReachableByNameAndPassesBackAsItself) {
    const ClassInfo* cls = Classes::find("flixel.tweens.FlxEase");
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> names = {"linear"};
    for (const char* f : kFamilies)
        for (const char* kind : {"In", "Out", "InOut"}) names.push_back(std::string(f) + kind);
    // One linear curve plus 12 families of three gives 37 names, so an unlisted or missing curve
    // shows up here.
    EXPECT_EQ(FlxEase::all().size(), names.size());
    for (const auto& name : names) {
        Dynamic value = cls->getStatic(name);
        ASSERT_TRUE(value.isFunction()) << name;
        EXPECT_EQ(cls->getStatic(name), value) << name << " reads as one shared value";
        EXPECT_DOUBLE_EQ(value({0.3}).asFloat(), ease(name)(0.3)) << name;
        // A curve taken by name must convert back to the same native function, not to a wrapper
        // around it.
        EXPECT_EQ(Conv<EaseFunction>::from(value).native, ease(name)) << name;
    }
    // Names are case-sensitive, and an unknown one reads as null.
    EXPECT_TRUE(cls->getStatic("quadinout").isNull());
}

TEST(FlxEase, CurvesStartAtZeroAndEndAtOne) {
    for (const auto& [name, fn] : FlxEase::all()) {
        // Exponential tails stop 2^-10 short of the ends.
        bool tail = std::string(name).starts_with("expo") || std::string(name).starts_with("elastic");
        EXPECT_NEAR(fn(0), 0, tail ? 1e-3 : 1e-12) << name;
        EXPECT_NEAR(fn(1), 1, tail ? 1e-3 : 1e-12) << name;
    }
}

TEST(FlxEase, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const char* f : kFamilies) {
        EaseFn in = ease(std::string(f) + "In"), out = ease(std::string(f) + "Out"),
               inOut = ease(std::string(f) + "InOut");
        for (double t : {0.05, 0.2, 0.33, 0.5, 0.61, 0.9}) {
            // Out is In turned by half a turn: for quad at 0.2, 1 - 0.8 * 0.8 = 0.36.
            EXPECT_NEAR(out(t), 1 - in(1 - t), 1e-9) << f << " at " << t;
            EXPECT_NEAR(inOut(1 - t), 1 - inOut(t), 1e-9) << f << " at " << t;
        }
    }
}

TEST(FlxEase, ValuesAtChosenPoints) {
    struct Case {
        const char* name;
        double t, expected;
    };
    // The values follow from the formulas. quadInOut at 0.25 is 2 * 0.0625 = 0.125, and
    // smoothStepInOut there is 0.0625 * (3 - 0.5) = 0.15625. smoothStepIn at 0.5 is twice the
    // InOut value at 0.25, 0.3125. bounceOut at 1 / 2.75 is where the first arc touches 1.
    const Case cases[] = {
        {"linear", 0.37, 0.37},
        {"quadInOut", 0.25, 0.125},
        {"quadInOut", 0.75, 0.875},
        {"quadOut", 0.5, 0.75},
        {"cubeIn", 0.5, 0.125},
        {"cubeInOut", 0.25, 0.0625},
        {"quartInOut", 0.25, 0.03125},
        {"quintOut", 0.5, 0.96875},
        {"sineIn", 0.5, 1 - std::sqrt(0.5)},
        {"sineInOut", 0.25, (1 - std::sqrt(0.5)) / 2},
        {"circOut", 0.6, std::sqrt(0.84)},
        {"expoOut", 0.5, 0.96875},
        {"expoIn", 0.5, 0.03125},
        {"backIn", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"bounceOut", 0.5, 0.765625},
        {"bounceOut", 1 / 2.75, 1},
        {"elasticOut", 0.5, 1},
        {"elasticOut", 0.25, 1.125},
        {"smoothStepInOut", 0.25, 0.15625},
        {"smoothStepIn", 0.5, 0.3125},
        {"smootherStepInOut", 0.25, 0.103515625},
        {"smootherStepInOut", 0.5, 0.5},
    };
    for (const auto& c : cases) EXPECT_NEAR(ease(c.name)(c.t), c.expected, 1e-9) << c.name << " at " << c.t;
    // Overshooting curves leave 0..1 on the way.
    EXPECT_LT(FlxEase::backIn(0.3), 0);
    // By the mirror rule this is 1 - backIn(0.3), about 1 + 0.08.
    EXPECT_GT(FlxEase::backOut(0.7), 1);
}
