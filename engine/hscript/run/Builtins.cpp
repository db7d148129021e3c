// Built-in members of String, Array and Map values.
//
// String: length, charAt, charCodeAt, indexOf, lastIndexOf, split, substr,
//         substring, toLowerCase, toUpperCase (rules in StringTools.h).
// Array:  length, push, pop, shift, unshift, insert, remove, indexOf,
//         contains, join, concat, copy, slice, splice, reverse, sort(fn),
//         map(fn), filter(fn), iterator. sort is stable; the list is changed
//         only when every comparison succeeded.
// Map:    get, set, exists, remove, keys, iterator (the values), clear. keys
//         and iterator walk a copy taken when they are called.
#include "StringTools.h"
#include "core/Map.h"
#include "core/Sort.h"
#include "haxe/iterators/ArrayIterator.h"
#include "hscript/run/Runtime.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace hscript::run {

namespace {

// Members are chosen by comparing names: hasBuiltin searches these tables, while callBuiltin runs
// the if chains below, which return false for a name they do not handle. A member has to be in
// both its table and its chain for the two answers to agree. `length` is in no table because the
// chains have no branch for it.
constexpr std::array<std::string_view, 9> kStringMembers = {
    "charAt", "charCodeAt", "indexOf", "lastIndexOf", "split", "substr", "substring", "toLowerCase", "toUpperCase"};
constexpr std::array<std::string_view, 18> kArrayMembers = {
    "push",   "pop",  "shift", "unshift", "insert",  "remove", "indexOf", "contains", "join",
    "concat", "copy", "slice", "splice",  "reverse", "sort",   "map",     "filter",   "iterator"};
constexpr std::array<std::string_view, 7> kMapMembers = {"get", "set", "exists", "remove", "keys", "iterator", "clear"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

// Gives nullopt for an absent argument, so the string functions can tell substr(2) from substr(2,
// 0).
std::optional<int> optInt(const Args& a, size_t i) {
    if (!a.has(i)) return std::nullopt;
    return a[i].asInt();
}

bool stringMember(const std::string& s, const std::string& n, const Args& a, Dynamic& out) {
    if (n == "charAt") out = StringTools::charAt(s, a[0].asInt());
    else if (n == "charCodeAt") {
        auto c = StringTools::charCodeAt(s, a[0].asInt());
        // An empty result becomes null in the script, which keeps it apart from character code 0.
        out = c ? Dynamic(*c) : Dynamic();
    } else if (n == "indexOf") out = StringTools::indexOf(s, a[0].asString(), a.has(1) ? a[1].asInt() : 0);
    else if (n == "lastIndexOf") out = StringTools::lastIndexOf(s, a[0].asString(), optInt(a, 1));
    else if (n == "split") out = Dynamic(StringTools::split(s, a[0].asString()));
    else if (n == "substr") out = StringTools::substr(s, a[0].asInt(), optInt(a, 1));
    else if (n == "substring") out = StringTools::substring(s, a[0].asInt(), optInt(a, 1));
    else if (n == "toLowerCase") out = StringTools::toLowerCase(s);
    else if (n == "toUpperCase") out = StringTools::toUpperCase(s);
    else return false;
    return true;
}

// A new, empty list of the same element type.
Ref<ArrayBase> emptyLike(const ArrayBase& a) {
    // The copy is what brings the element type along; its elements are dropped right after.
    auto out = a.copyDyn();
    out->resizeDyn(0);
    return out;
}

// A negative position counts from the end, and the result stays in 0..n. With n = 5, -2 gives 3,
// -9 gives 0 and 8 gives 5.
int clampPos(int pos, int n) {
    if (pos < 0) pos = std::max(0, n + pos);
    return std::min(pos, n);
}

// Members without a result (unshift, insert, reverse, sort) leave `out` as the caller passed it.
bool arrayMember(ArrayBase& arr, const std::string& n, const Args& a, int line, Dynamic& out) {
    // sort, map and filter run script functions, which may drop the last other reference to this
    // list; this one keeps it alive until the call ends.
    Ref<ArrayBase> keep(&arr);
    int len = arr.length();
    if (n == "push") {
        arr.pushDyn(a[0]);
        out = Dynamic(arr.length());
    } else if (n == "pop") out = arr.popDyn();
    else if (n == "shift") out = arr.shiftDyn();
    else if (n == "unshift") arr.insertDyn(0, a[0]);
    else if (n == "insert") {
        int pos = a[0].asInt();
        if (pos < 0) pos = std::max(0, len + pos);
        // With three elements, position -1 inserts at 2 and position 10 appends.
        arr.insertDyn(std::min(pos, len), a[1]);
    } else if (n == "remove") out = Dynamic(arr.removeDyn(a[0]));
    else if (n == "indexOf") {
        int from = a.has(1) ? a[1].asInt() : 0;
        if (from < 0) from = std::max(0, len + from);
        int found = -1;
        // A start at or past the end skips the loop, so the answer is -1.
        for (int i = from; i < arr.length(); ++i)
            if (arr.getDyn(i) == a[0]) {
                found = i;
                break;
            }
        out = Dynamic(found);
    } else if (n == "contains") out = Dynamic(arr.indexOfDyn(a[0]) >= 0);
    else if (n == "join") out = arr.join(a[0].asString());
    else if (n == "concat") {
        auto* other = a[0].asArray();
        if (!other) fail(line, "concat needs an Array, not " + kindName(a[0]));
        auto r = arr.copyDyn();
        for (int i = 0, m = other->length(); i < m; ++i) r->pushDyn(other->getDyn(i));
        out = Dynamic(r);
    } else if (n == "copy") out = Dynamic(arr.copyDyn());
    else if (n == "slice") {
        int pos = clampPos(a[0].asInt(), len);
        // Without an end the slice runs to the last element. On four elements slice(1, -1) gives
        // positions 1 to 3, so elements 1 and 2 are copied; an end at or before the start gives an
        // empty list.
        int end = a.has(1) ? clampPos(a[1].asInt(), len) : len;
        auto r = emptyLike(arr);
        for (int i = pos; i < end; ++i) r->pushDyn(arr.getDyn(i));
        out = Dynamic(r);
    } else if (n == "splice") {
        int pos = clampPos(a[0].asInt(), len);
        // clampPos keeps `pos` at or below `len`, so the upper bound here is at least 0, as
        // std::clamp requires.
        int count = std::clamp(a[1].asInt(), 0, len - pos);
        auto r = emptyLike(arr);
        for (int i = 0; i < count; ++i) r->pushDyn(arr.getDyn(pos + i));
        // The removed elements were copied above. Each removal moves the rest down by one, so the
        // next element to remove is at `pos` again.
        for (int i = 0; i < count; ++i) arr.removeAtDyn(pos);
        out = Dynamic(r);
    } else if (n == "reverse") {
        // Swaps from both ends inwards; the middle element of an odd length stays where it is.
        for (int i = 0, j = len - 1; i < j; ++i, --j) {
            Dynamic x = arr.getDyn(i);
            arr.setDyn(i, arr.getDyn(j));
            arr.setDyn(j, x);
        }
    } else if (n == "sort") {
        // The comparison is script code that may change the list or throw, so the sort works on a
        // copy.
        std::vector<Dynamic> items;
        items.reserve(static_cast<size_t>(len));
        for (int i = 0; i < len; ++i) items.push_back(arr.getDyn(i));
        const Dynamic fn = a[0];
        std::vector<Dynamic> sorted = stableSorted(items, [&](const Dynamic& x, const Dynamic& y) {
            return callValue(fn, Args({x, y}), line, "sort").asInt() < 0;
        });
        // The comparison function may have shortened the list, so both lengths bound the write.
        // Elements it added past `len` stay.
        for (int i = 0; i < len && i < arr.length(); ++i) arr.setDyn(i, sorted[static_cast<size_t>(i)]);
    } else if (n == "map") {
        // The function may return values of other types, so the result is a list of any value;
        // filter keeps elements and can keep the element type.
        auto r = newDynArray();
        const Dynamic fn = a[0];
        // The length is read again each round: elements the function pushes are visited too, and a
        // shortened list ends the loop early.
        for (int i = 0; i < arr.length(); ++i) r->push(callValue(fn, Args({arr.getDyn(i)}), line, "map"));
        out = Dynamic(r);
    } else if (n == "filter") {
        auto r = emptyLike(arr);
        const Dynamic fn = a[0];
        for (int i = 0; i < arr.length(); ++i) {
            // Held across the call, so the value kept is the one the function was shown, even if
            // it replaced the element.
            Dynamic x = arr.getDyn(i);
            if (truth(callValue(fn, Args({x}), line, "filter"), line)) r->pushDyn(x);
        }
        out = Dynamic(r);
    } else if (n == "iterator") out = Dynamic(make<ArrayIterator>(keep));
    else return false;
    return true;
}

// `set` and `clear` leave `out` as it was; the other members assign it.
bool mapMember(MapBase& m, const std::string& n, const Args& a, Dynamic& out) {
    Ref<MapBase> keep(&m);
    if (n == "get") out = m.getDyn(a[0]);
    else if (n == "set") m.setDyn(a[0], a[1]);
    else if (n == "exists") out = Dynamic(m.existsDyn(a[0]));
    else if (n == "remove") out = Dynamic(m.removeDyn(a[0]));
    else if (n == "keys") out = Dynamic(make<ArrayIterator>(m.keysDyn()));
    else if (n == "iterator") out = Dynamic(make<ArrayIterator>(m.valuesDyn()));
    else if (n == "clear") m.clear();
    else return false;
    return true;
}

}  // namespace

bool hasBuiltin(const Dynamic& obj, const std::string& name) {
    if (obj.isString()) return listed(kStringMembers, name);
    if (obj.asArray()) return listed(kArrayMembers, name);
    if (obj.as<MapBase>()) return listed(kMapMembers, name);
    return false;
}

// Tests the kinds in the same order as hasBuiltin. False means that the value or the name has no
// built-in, and then `out` is unchanged.
bool callBuiltin(const Dynamic& obj, const std::string& name, const Args& args, int line, Dynamic& out) {
    if (obj.isString()) return stringMember(obj.str(), name, args, out);
    if (auto* arr = obj.asArray()) return arrayMember(*arr, name, args, line, out);
    if (auto* m = obj.as<MapBase>()) return mapMember(*m, name, args, out);
    return false;
}

}  // namespace hscript::run
