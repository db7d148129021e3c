#pragma once
// Walks a list by index ("haxe.iterators.ArrayIterator"). It reads the list's
// length at every step, so elements pushed meanwhile are visited too.
#include "core/Array.h"

class ArrayIterator : public Object {
    REFLECT_CLASS_DECL(ArrayIterator)
public:
    explicit ArrayIterator(Ref<ArrayBase> list) : list_(std::move(list)) {}
    bool hasNext() const { return list_ && index_ < list_->length(); }
    // Null past the end.
    Dynamic next() { return list_ ? list_->getDyn(index_++) : Dynamic(); }

private:
    Ref<ArrayBase> list_;
    int index_ = 0;
};
