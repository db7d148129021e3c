/*
 * Checks that the random generator repeats exactly for a given seed and that its draws respect
 * ranges, exclusions and weights. The first test fixes the sequence itself; the others draw many
 * times from a fixed seed and compare the set of results, so a run gives the same outcome each
 * time. The last test reaches the shared FlxG::random by name and compares it with a separately
 * created generator.
 */
#include "flixel/math/FlxRandom.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TEST(FlxRandom, SeededSequenceIsFixed) {
    FlxRandom a(1);
    a.float_();
    EXPECT_EQ(a.currentSeed(), 48271);
    a.float_();
    // The state is multiplied by 48271 and reduced modulo 2147483647: 48271 * 48271 = 2330089441,
    // less 2147483647 is 182605794.
    EXPECT_EQ(a.currentSeed(), 182605794);
    FlxRandom b(12345), c(12345);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(b.int_(0, 100), c.int_(0, 100));
        EXPECT_EQ(b.float_(-1, 1), c.float_(-1, 1));
        EXPECT_EQ(b.bool_(30), c.bool_(30));
    }
    // Setting the initial seed also restarts the sequence, even when draws have already been made.
    b.set_initialSeed(777);
    int first = b.int_(0, 1000000);
    b.set_initialSeed(777);
    EXPECT_EQ(b.int_(0, 1000000), first);
    // Extreme seeds are brought into 1 to INT32_MAX - 1. A state of 0, or of the modulus itself,
    // would stay at 0 under multiplication.
    for (int seed : {0, -5, INT32_MAX, INT32_MIN}) {
        FlxRandom r(seed);
        EXPECT_GE(r.initialSeed(), 1) << seed;
        EXPECT_LT(r.initialSeed(), INT32_MAX) << seed;
        r.float_();
        EXPECT_GE(r.currentSeed(), 1) << seed;
    }
}

TEST(FlxRandom, RangesAndExcludes) {
    FlxRandom r(42);
    std::map<int, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[r.int_(1, 3)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen.count(1) && seen.count(3));
    std::set<int> picked;
    // The excluded 9 lies outside the range and has no effect, so 0, 2 and 4 remain.
    for (int i = 0; i < 300; ++i) picked.insert(r.int_(4, 0, newArray<int>({1, 3, 9})));  // swapped ends
    EXPECT_EQ(picked, (std::set<int>{0, 2, 4}));
    for (int i = 0; i < 300; ++i) {
        double f = r.float_(2, 5);
        EXPECT_TRUE(f >= 2 && f < 5) << f;
    }
    for (int i = 0; i < 50; ++i) {
        // The chance is a percentage, and 0 and 100 must be certain.
        EXPECT_FALSE(r.bool_(0));
        EXPECT_TRUE(r.bool_(100));
    }
    EXPECT_EQ(r.int_(7, 7), 7);
    EXPECT_EQ(r.int_(INT32_MIN, INT32_MIN), INT32_MIN);
    r.int_(INT32_MIN, INT32_MAX);  // the full range must not overflow (the sanitizer run checks)

    std::vector<std::string> traces;
    auto old = setTraceSink([&](const std::string& l) { traces.push_back(l); });
    // Each value in the range is excluded, so the lower end comes back with one trace.
    EXPECT_EQ(r.int_(1, 2, newArray<int>({1, 2})), 1);  // fails cleanly, no loop
    setTraceSink(old);
    EXPECT_EQ(traces.size(), 1u);
}

TEST(FlxRandom, ListsAndByName) {
    FlxRandom r(9);
    EXPECT_TRUE(r.getObject(Dynamic(newDynArray())).isNull());
    auto list = newArray<int>({1, 2, 3, 4, 5, 6});
    r.shuffle(Dynamic(list));
    auto sorted = list->items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    std::set<int> got;
    for (int i = 0; i < 200; ++i) got.insert(r.getObject(list));
    EXPECT_EQ(got.size(), 6u);
    // The result is an index into the weights, not a weight.
    EXPECT_EQ(r.weightedPick(newArray<double>({0, 1, 0})), 1);

    Dynamic g = Classes::find("flixel.FlxG")->getStatic("random");
    ASSERT_EQ(g.as<FlxRandom>(), FlxG::random.get());
    g.set("initialSeed", Dynamic(5));
    Dynamic v1 = g.get("int")({Dynamic(0), Dynamic(9)});
    g.set("initialSeed", Dynamic(5));
    // An explicit null for the exclusions must give the same draw as leaving the argument out.
    EXPECT_EQ(g.get("int")({Dynamic(0), Dynamic(9), Dynamic()}).asInt(), v1.asInt());
    Dynamic f = g.get("float")({});
    EXPECT_TRUE(f.isFloat() && f.asFloat() > 0 && f.asFloat() < 1);
    Dynamic made = Classes::find("flixel.math.FlxRandom")->create({Dynamic(5)});
    EXPECT_EQ(made.get("int")({Dynamic(0), Dynamic(9)}).asInt(), v1.asInt());
}

}  // namespace
