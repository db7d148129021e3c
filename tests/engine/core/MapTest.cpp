// Maps find small key sets by walking their entries and build a hash index
// once they grow: either way a map must answer like an insertion-ordered
// reference, through every size, removal, copy and clear.
#include "core/Map.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

template <class K>
using Reference = std::vector<std::pair<K, int>>;

template <class K>
const int* lookUp(const Reference<K>& ref, const K& k) {
    for (const auto& e : ref)
        if (e.first == k) return &e.second;
    return nullptr;
}

template <class K>
void expectSame(const MapOf<K, int>& map, const Reference<K>& ref, const std::vector<K>& universe,
                const std::string& when) {
    ASSERT_EQ(map.size(), static_cast<int>(ref.size())) << when;
    for (size_t i = 0; i < ref.size(); ++i) {
        EXPECT_TRUE(map.entries()[i].first == ref[i].first) << when << ", entry " << i;
        EXPECT_EQ(map.entries()[i].second, ref[i].second) << when << ", entry " << i;
    }
    for (const auto& k : universe) {
        const int* want = lookUp(ref, k);
        EXPECT_EQ(map.exists(k), want != nullptr) << when;
        const int* got = map.find(k);
        ASSERT_EQ(got != nullptr, want != nullptr) << when;
        if (got) {
            EXPECT_EQ(*got, *want) << when;
        }
    }
}

// Random sets and removals over 24 keys, so maps keep crossing the size where
// the index is built, with copies and clears along the way.
template <class K>
void randomWalk(const std::vector<K>& universe, unsigned seed) {
    std::mt19937 rng(seed);
    auto map = newMap<K, int>();
    Reference<K> ref;
    for (int step = 0; step < 3000; ++step) {
        const K& k = universe[rng() % universe.size()];
        int op = static_cast<int>(rng() % 100);
        std::string when = "step " + std::to_string(step);
        if (op < 55) {
            int v = static_cast<int>(rng() % 1000);
            map->set(k, v);
            bool found = false;
            for (auto& e : ref)
                if (e.first == k) e.second = v, found = true;
            if (!found) ref.emplace_back(k, v);
        } else if (op < 97) {
            bool had = lookUp(ref, k) != nullptr;
            EXPECT_EQ(map->remove(k), had) << when;
            for (size_t i = 0; i < ref.size(); ++i)
                if (ref[i].first == k) {
                    ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        } else if (op < 99) {
            auto copy = map->copy();
            expectSame(*copy, ref, universe, when + " (copy)");
            map = copy;  // the copy carries on
        } else {
            map->clear();
            ref.clear();
        }
        expectSame(*map, ref, universe, when);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(MapTest, AnswersLikeAnOrderedListAtEverySize) {
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) names.push_back("key" + std::to_string(i));
    randomWalk(names, 11);

    std::vector<int> numbers;
    for (int i = 0; i < 24; ++i) numbers.push_back(i * 7 - 40);
    randomWalk(numbers, 12);

    // Dynamic keys: strings, Ints and Floats side by side.
    std::vector<Dynamic> mixed;
    for (int i = 0; i < 8; ++i) mixed.emplace_back(i);
    for (int i = 0; i < 8; ++i) mixed.emplace_back("k" + std::to_string(i));
    for (int i = 0; i < 8; ++i) mixed.emplace_back(i + 0.5);
    randomWalk(mixed, 13);
}

}  // namespace
