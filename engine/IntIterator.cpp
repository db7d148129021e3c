/*
 * Registers the integer range iterator's constructor and methods for use by name.
 */
#include "IntIterator.h"

#include "core/Reflect.h"

REFLECT_CLASS(IntIterator, Object, "IntIterator") {
    c.ctor<int32_t, int32_t>();
    c.method("hasNext", &IntIterator::hasNext);
    c.method("next", &IntIterator::next);
}
