/*
 * Implements the parts of the by-name list view that need no element type, reading elements only
 * through the virtual length and getDyn.
 */
#include "core/Array.h"

#include "core/Reflect.h"

static_assert(alignof(ArrayOf<Dynamic>) <= TreeArena::kAlign, "lists are cut from tree chunks");

REFLECT_CLASS(ArrayBase, Object, "Array") {
    c.getter("length", [](ArrayBase& a) { return a.length(); });
}

Ref<ArrayBase> ArrayBase::toDynamicList() const {
    auto out = make<ArrayOf<Dynamic>>();
    int n = length();
    out->items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out->items.push_back(getDyn(i));
    return out;
}

std::string ArrayBase::join(std::string_view sep) const {
    std::string s;
    // The length is read again on each pass, and the separator goes before each element but the
    // first, so three elements get two separators.
    for (int i = 0; i < length(); ++i) {
        if (i) s += sep;
        s += getDyn(i).toString();
    }
    return s;
}

Dynamic ArrayBase::getField(std::string_view name) {
    if (name == "length") return Dynamic(length());
    return Object::getField(name);
}

std::string ArrayBase::toString() { return "[" + join(",") + "]"; }
