#pragma once
// A stable merge sort that stays safe whatever the comparison does: answers
// that contradict each other still put every element in the result exactly
// once, and a comparison that raises leaves the input untouched. Used where
// scripts supply the comparison.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

// A sorted copy of v (a vector-like list): less(a, b) is true when a goes
// before b; equal elements keep their order.
template <class V, class Less>
V stableSorted(const V& v, Less&& less) {
    const size_t n = v.size();
    std::vector<size_t> idx(n), tmp(n);
    std::iota(idx.begin(), idx.end(), size_t{0});
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) tmp[k++] = less(v[idx[j]], v[idx[i]]) ? idx[j++] : idx[i++];
            while (i < mid) tmp[k++] = idx[i++];
            while (j < hi) tmp[k++] = idx[j++];
        }
        idx.swap(tmp);
    }
    V out;
    out.reserve(n);
    for (size_t i : idx) out.push_back(v[i]);
    return out;
}
