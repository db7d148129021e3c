/*
 * Registers the list walker's two steps for calls by name.
 */
#include "haxe/iterators/ArrayIterator.h"

#include "core/Reflect.h"

REFLECT_CLASS(ArrayIterator, Object, "haxe.iterators.ArrayIterator") {
    c.method("hasNext", &ArrayIterator::hasNext);
    c.method("next", &ArrayIterator::next);
}
