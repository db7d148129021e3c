/*
 * Produces repeatable random numbers from one stored state, current_. The draws reach it through
 * next(), and picking, shuffling and chance tests are built on int_ and float_, so the number and
 * order of calls decide which values a seed yields. Adding or dropping a draw shifts what comes
 * after it. The shared generator of FlxG is also created here and attached to the script class of
 * FlxG.
 */
#include "flixel/math/FlxRandom.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"

#include <algorithm>
#include <chrono>
#include <random>

Ref<FlxRandom> FlxG::random = make<FlxRandom>();

REFLECT_CLASS(FlxRandom, Object, "flixel.math.FlxRandom") {
    c.computed("initialSeed", &FlxRandom::initialSeed, &FlxRandom::set_initialSeed);
    c.computed("currentSeed", &FlxRandom::currentSeed, &FlxRandom::set_currentSeed);
    c.method("resetInitialSeed", &FlxRandom::resetInitialSeed);
    c.method("int", &FlxRandom::int_, {0, std::numeric_limits<int32_t>::max(), Dynamic()});
    c.method("float", &FlxRandom::float_, {0, 1, Dynamic()});
    c.method("bool", &FlxRandom::bool_, {50});
    c.method("sign", &FlxRandom::sign, {50});
    c.method("weightedPick", &FlxRandom::weightedPick);
    c.method("getObject", [](FlxRandom& r, const Dynamic& list) { return r.getObject(list); });
    c.method("shuffle", [](FlxRandom& r, const Dynamic& list) { r.shuffle(list); });
    // A missing seed argument becomes an empty optional, which makes the constructor choose a
    // random seed.
    c.factory(
        [](const Args& a) { return make<FlxRandom>(a.has(0) ? std::optional<int32_t>(a[0].asInt()) : std::nullopt); });
}

REFLECT_EXTEND(FlxG) { c.staticField("random", &FlxG::random); }

namespace {
// Mixes device randomness with the clock. The mask keeps the low 31 bits, so the result is not
// negative.
int32_t randomSeed() {
    std::random_device rd;
    auto t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<int32_t>((rd() ^ t) & 0x7FFFFFFF);
}
}  // namespace

FlxRandom::FlxRandom(std::optional<int32_t> seed) { set_initialSeed(seed ? *seed : randomSeed()); }

// State 0 must be kept out, since multiplying it gives 0 again and the sequence would stand still.
// Seed 0 becomes 2147483646 and seed -5 becomes 2147483641.
int32_t FlxRandom::clampSeed(int64_t seed) noexcept {
    seed %= MODULUS - 1;  // into (-(M-1), M-1)
    if (seed <= 0) seed += MODULUS - 1;
    return static_cast<int32_t>(seed);  // [1, M-1]
}

int32_t FlxRandom::set_initialSeed(int32_t seed) noexcept {
    initialSeed_ = current_ = clampSeed(seed);
    return initialSeed_;
}

int32_t FlxRandom::set_currentSeed(int32_t seed) noexcept {
    current_ = clampSeed(seed);
    return current_;
}

int32_t FlxRandom::resetInitialSeed() { return set_initialSeed(randomSeed()); }

// The product needs 64 bits. The modulus is prime, so a state in [1, M-1] stays in that range and
// the quotient is above 0 and below 1.
double FlxRandom::next() noexcept {
    current_ = static_cast<int32_t>((static_cast<int64_t>(current_) * MULTIPLIER) % MODULUS);
    return static_cast<double>(current_) / static_cast<double>(MODULUS);
}

int32_t FlxRandom::int_(int32_t min, int32_t max, const Array<int>& excludes) {
    if (min > max) std::swap(min, max);
    // Holds the excluded values that lie in the range, sorted and without duplicates. Both matter:
    // a stray or repeated value would make count too small, and the loop at the end relies on
    // ascending order.
    std::vector<int64_t> ex;
    if (excludes)
        for (int v : excludes->items)
            if (v >= min && v <= max) ex.push_back(v);
    std::sort(ex.begin(), ex.end());
    ex.erase(std::unique(ex.begin(), ex.end()), ex.end());
    int64_t count = int64_t(max) - min + 1 - static_cast<int64_t>(ex.size());
    if (count <= 0) {
        TRACE("FlxRandom.int: every value from ", min, " to ", max, " is excluded");
        return min;
    }
    // With exclusions that leave one value, the step is still taken.
    if (count == 1 && ex.empty()) return min;
    int64_t k = static_cast<int64_t>(next() * static_cast<double>(count));
    k = std::clamp<int64_t>(k, 0, count - 1);
    // The k-th value of the range that is not excluded.
    int64_t v = min + k;
    // Each excluded value at or below v pushes v up by one. For 1..5 without 2 and 4, count is 3;
    // k = 1 starts at v = 2, the 2 moves it to 3, and 4 ends the loop, giving 3.
    for (int64_t e : ex) {
        if (e <= v) ++v;
        else break;
    }
    return static_cast<int32_t>(v);
}

double FlxRandom::float_(double min, double max, const Array<double>& excludes) {
    if (min == max) return min;
    for (int tries = 0; tries < 100; ++tries) {
        double v = min + next() * (max - min);
        if (!excludes || !excludes->contains(v)) return v;
    }
    TRACE("FlxRandom.float: could not draw a value outside the excluded ones");
    return min;
}

bool FlxRandom::bool_(double chance) { return float_(0, 100) < chance; }

int32_t FlxRandom::weightedPick(const Array<double>& weights) {
    if (!weights || weights->empty()) return -1;
    double total = 0;
    for (double w : weights->items) total += std::max(0.0, w);
    double roll = float_(0, total);
    for (int i = 0; i < weights->length(); ++i) {
        double w = std::max(0.0, weights->items[static_cast<size_t>(i)]);
        if (roll < w) return i;
        roll -= w;
    }
    return weights->length() - 1;
}

Dynamic FlxRandom::getObject(const Dynamic& list) {
    ArrayBase* a = list.asArray();
    if (!a || a->length() == 0) return Dynamic();
    return a->getDyn(int_(0, a->length() - 1));
}

// Walks down from the end, swapping each element with one at or before it. Anything that is not an
// array is left alone.
void FlxRandom::shuffle(const Dynamic& list) {
    ArrayBase* a = list.asArray();
    if (!a) return;
    for (int i = a->length() - 1; i > 0; --i) {
        int j = int_(0, i);
        Dynamic t = a->getDyn(i);
        a->setDyn(i, a->getDyn(j));
        a->setDyn(j, t);
    }
}
