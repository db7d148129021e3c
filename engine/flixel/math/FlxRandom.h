#pragma once
// Seedable pseudo-random numbers ("flixel.math.FlxRandom"); FlxG::random is
// the engine's shared generator. The generator is the minimal standard
// Lehmer generator (seed * 48271 mod 2^31-1), so a seed gives the same
// sequence on every machine; each draw below takes one step unless noted.
//
//  int(min, max, excludes)    uniform over [min, max], both ends included
//                             (swapped when min > max), skipping excluded
//                             values with one step. When every value is
//                             excluded, min is returned with a trace line
//                             (never a loop).
//  float(min, max, excludes)  min + u * (max - min), u in (0, 1); an excluded
//                             result is drawn again, up to 100 times, then
//                             min is returned with a trace line.
//  bool(chance)               float(0, 100) < chance (chance in per cent).
//  sign(chance)               1 when bool(chance), else -1.
//  getObject(list)            a uniform element (null for an empty list).
//  shuffle(list)              in place, Fisher-Yates (length - 1 steps).
//  weightedPick(weights)      index i with probability weights[i] / sum.
// A draw over a single value (min == max) takes no step. A seed outside
// [1, 2^31 - 2] is mapped into it.
#include "core/Array.h"
#include "core/Object.h"

#include <cstdint>
#include <limits>
#include <optional>

class FlxRandom : public Object {
    REFLECT_CLASS_DECL(FlxRandom)
public:
    static constexpr int64_t MODULUS = 2147483647;
    static constexpr int64_t MULTIPLIER = 48271;

    // A random initial seed when none is given.
    explicit FlxRandom(std::optional<int32_t> seed = std::nullopt);

    int32_t initialSeed() const noexcept { return initialSeed_; }
    // Sets both the initial and the current seed; returns the stored value.
    int32_t set_initialSeed(int32_t seed) noexcept;
    int32_t currentSeed() const noexcept { return current_; }
    int32_t set_currentSeed(int32_t seed) noexcept;
    // A fresh random initial seed.
    int32_t resetInitialSeed();

    int32_t int_(int32_t min = 0, int32_t max = std::numeric_limits<int32_t>::max(),
                 const Array<int>& excludes = nullptr);
    double float_(double min = 0, double max = 1, const Array<double>& excludes = nullptr);
    bool bool_(double chance = 50);
    int32_t sign(double chance = 50) { return bool_(chance) ? 1 : -1; }
    int32_t weightedPick(const Array<double>& weights);
    Dynamic getObject(const Dynamic& list);
    void shuffle(const Dynamic& list);

    template <class T>
    T getObject(const Array<T>& list) {
        if (!list || list->empty()) return T{};
        return list->at(int_(0, list->length() - 1));
    }

private:
    static int32_t clampSeed(int64_t seed) noexcept;
    double next() noexcept;  // in (0, 1)
    int32_t initialSeed_ = 1;
    int32_t current_ = 1;
};
