#pragma once
// The value of `min...max` outside a for loop ("IntIterator"): counts from min
// up to max - 1.
#include "core/Object.h"

#include <cstdint>

class IntIterator : public Object {
    REFLECT_CLASS_DECL(IntIterator)
public:
    IntIterator(int32_t min, int32_t max) : min(min), max(max) {}
    bool hasNext() const { return min < max; }
    int32_t next() { return min++; }
    int32_t min, max;
};
