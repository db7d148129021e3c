#pragma once
// Shared lists. Array<T> is a reference to a list object, so copies share one
// list, as scripts and saves expect (a save record holds the live lists).
// ArrayOf<T> keeps typed elements for C++ code; ArrayBase is the by-name view
// that scripts, JSON and saves use (elements converted to and from Dynamic).
//
// Reading an element out of range gives null (or T{} in the typed API); writing
// past the end grows the list, filling the gap with default values.
#include "core/Convert.h"
#include "core/Dynamic.h"
#include "core/Sort.h"
#include "core/TreeArena.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <vector>

class ArrayBase : public Object {
    REFLECT_CLASS_DECL(ArrayBase)
public:
    TREE_ARENA_ALLOCATED
    virtual int length() const noexcept = 0;
    virtual Dynamic getDyn(int i) const = 0;
    virtual void setDyn(int i, const Dynamic& v) = 0;
    virtual void pushDyn(const Dynamic& v) = 0;
    virtual void insertDyn(int pos, const Dynamic& v) = 0;
    virtual Dynamic popDyn() = 0;
    virtual Dynamic shiftDyn() = 0;
    virtual void removeAtDyn(int i) = 0;
    virtual void resizeDyn(int n) = 0;
    virtual int indexOfDyn(const Dynamic& v) const = 0;
    // A new list of the same element type holding the same elements.
    virtual Ref<ArrayBase> copyDyn() const = 0;
    // A new list of Dynamic holding the same elements.
    Ref<ArrayBase> toDynamicList() const;
    bool removeDyn(const Dynamic& v) {
        int i = indexOfDyn(v);
        if (i < 0) return false;
        removeAtDyn(i);
        return true;
    }
    std::string join(std::string_view sep) const;

    Dynamic getField(std::string_view name) override;
    std::string toString() override;
};

// Element storage: lists of Dynamic (the ones parsers build) take their
// buffers through TreeArena.
template <class T>
struct ArrayItems {
    using type = std::vector<T>;
};
template <>
struct ArrayItems<Dynamic> {
    using type = std::vector<Dynamic, TreeAllocator<Dynamic>>;
};

// A Ref is one plain pointer, so a list of them can slide its elements as
// bytes: inserting or removing near the front of a long list (notes spawning
// and leaving play) moves memory once instead of counting every element in
// and out. References are released in element order, as a plain erase does.
template <class T>
struct IsRefList : std::false_type {};
template <class T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {
    static_assert(sizeof(Ref<T>) == sizeof(T*));
};

template <class V>
void eraseItems(V& v, size_t first, size_t last) {
    if (first >= last) return;
    if constexpr (IsRefList<V>::value) {
        using R = typename V::value_type;
        for (size_t i = first; i < last; ++i) v[i] = nullptr;
        R* d = v.data();
        size_t tail = v.size() - last;
        std::memmove(static_cast<void*>(d + first), static_cast<const void*>(d + last), tail * sizeof(R));
        // The last slots now repeat moved pointers: empty them without releasing.
        for (size_t i = first + tail; i < v.size(); ++i) ::new (static_cast<void*>(d + i)) R();
        v.resize(first + tail);
    } else {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(last));
    }
}

template <class V>
void insertItem(V& v, size_t pos, typename V::value_type value) {
    if constexpr (IsRefList<V>::value) {
        using R = typename V::value_type;
        v.emplace_back();
        R* d = v.data();
        std::memmove(static_cast<void*>(d + pos + 1), static_cast<const void*>(d + pos),
                     (v.size() - 1 - pos) * sizeof(R));
        // The slot repeats the pointer moved up: take the new one without releasing.
        ::new (static_cast<void*>(d + pos)) R(std::move(value));
    } else {
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), std::move(value));
    }
}

// The values [first, first + count) inserted at pos, in that order, with one
// move of the elements after pos.
template <class V>
void insertItems(V& v, size_t pos, const typename V::value_type* first, size_t count) {
    if (count == 0) return;
    if constexpr (IsRefList<V>::value) {
        using R = typename V::value_type;
        size_t tail = v.size() - pos;
        v.resize(v.size() + count);
        R* d = v.data();
        std::memmove(static_cast<void*>(d + pos + count), static_cast<const void*>(d + pos), tail * sizeof(R));
        // The slots repeat pointers moved up: take the new ones without releasing.
        for (size_t i = 0; i < count; ++i) ::new (static_cast<void*>(d + pos + i)) R(first[i]);
    } else {
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), first, first + count);
    }
}

template <class T>
class ArrayOf final : public ArrayBase {
public:
    using Items = typename ArrayItems<T>::type;
    Items items;

    ArrayOf() = default;
    ArrayOf(std::initializer_list<T> l) : items(l) {}
    explicit ArrayOf(std::vector<T> v) : items(toItems(std::move(v))) {}
    explicit ArrayOf(const Items& v) requires(!std::is_same_v<Items, std::vector<T>>) : items(v) {}

    int length() const noexcept override { return static_cast<int>(items.size()); }
    bool empty() const noexcept { return items.empty(); }
    // Checked element read: T{} out of range.
    T at(int i) const {
        if (i < 0 || i >= length()) return T{};
        return items[static_cast<size_t>(i)];
    }
    auto operator[](int i) -> decltype(items[0]) { return items[static_cast<size_t>(i)]; }
    auto operator[](int i) const -> decltype(items[0]) { return items[static_cast<size_t>(i)]; }
    void setAt(int i, T v) {
        if (i < 0) return;
        if (i >= length()) items.resize(static_cast<size_t>(i) + 1);
        items[static_cast<size_t>(i)] = std::move(v);
    }
    int push(T v) {
        items.push_back(std::move(v));
        return length();
    }
    T pop() {
        if (items.empty()) return T{};
        T v = std::move(items.back());
        items.pop_back();
        return v;
    }
    T shift() {
        if (items.empty()) return T{};
        T v = std::move(items.front());
        eraseItems(items, 0, 1);
        return v;
    }
    void unshift(T v) { insertItem(items, 0, std::move(v)); }
    // Negative positions count from the end; positions past the end append.
    void insert(int pos, T v) {
        int n = length();
        if (pos < 0) pos = std::max(0, n + pos);
        if (pos > n) pos = n;
        insertItem(items, static_cast<size_t>(pos), std::move(v));
    }
    int indexOf(const T& v, int from = 0) const {
        size_t i = static_cast<size_t>(std::max(0, from));
        if constexpr (IsRefList<Items>::value) {
            // Groups test membership on every add: compare a block of pointers
            // at a time, without a branch per element.
            const void* want = v.get();
            for (; i + 8 <= items.size(); i += 8) {
                bool hit = false;
                for (size_t k = 0; k < 8; ++k) hit |= static_cast<const void*>(items[i + k].get()) == want;
                if (hit) break;
            }
        }
        for (; i < items.size(); ++i)
            if (items[i] == v) return static_cast<int>(i);
        return -1;
    }
    bool contains(const T& v) const { return indexOf(v) >= 0; }
    // Removes the first occurrence; false when absent.
    bool remove(const T& v) {
        int i = indexOf(v);
        if (i < 0) return false;
        eraseItems(items, static_cast<size_t>(i), static_cast<size_t>(i) + 1);
        return true;
    }
    // Removes the elements in [first, last), clamped to the list.
    void removeRange(int first, int last) {
        first = std::clamp(first, 0, length());
        last = std::clamp(last, first, length());
        eraseItems(items, static_cast<size_t>(first), static_cast<size_t>(last));
    }
    Ref<ArrayOf> splice(int pos, int len) {
        int n = length();
        if (pos < 0) pos = std::max(0, n + pos);
        if (pos > n) pos = n;
        len = std::clamp(len, 0, n - pos);
        auto out = make<ArrayOf>();
        out->items.assign(items.begin() + pos, items.begin() + pos + len);
        eraseItems(items, static_cast<size_t>(pos), static_cast<size_t>(pos + len));
        return out;
    }
    Ref<ArrayOf> slice(int pos, int end = std::numeric_limits<int>::max()) const {
        int n = length();
        if (pos < 0) pos = std::max(0, n + pos);
        if (end < 0) end = std::max(0, n + end);
        pos = std::min(pos, n);
        end = std::clamp(end, pos, n);
        auto out = make<ArrayOf>();
        out->items.assign(items.begin() + pos, items.begin() + end);
        return out;
    }
    Ref<ArrayOf> copy() const { return make<ArrayOf>(items); }
    Ref<ArrayOf> concat(const Ref<ArrayOf>& other) const {
        auto out = copy();
        if (other) out->items.insert(out->items.end(), other->items.begin(), other->items.end());
        return out;
    }
    void reverse() { std::reverse(items.begin(), items.end()); }
    // Stable sort with a comparison giving -1, 0 or 1 (equal elements keep
    // order). Safe with any comparison (scripts give some): see core/Sort.h; a
    // comparison that changes the list sees its own copy sorted in the end.
    template <class F>
    void sort(F cmp) {
        Items snapshot = items;
        items = stableSorted(snapshot, [&](const T& a, const T& b) { return cmp(a, b) < 0; });
    }
    template <class F>
    Ref<ArrayOf> filter(F pred) const {
        auto out = make<ArrayOf>();
        for (const auto& v : items)
            if (pred(v)) out->items.push_back(v);
        return out;
    }
    void clear() { items.clear(); }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    // By-name view.
    Dynamic getDyn(int i) const override {
        if (i < 0 || i >= length()) return Dynamic();
        return Conv<T>::to(items[static_cast<size_t>(i)]);
    }
    void setDyn(int i, const Dynamic& v) override { setAt(i, Conv<T>::from(v)); }
    void pushDyn(const Dynamic& v) override { items.push_back(Conv<T>::from(v)); }
    void insertDyn(int pos, const Dynamic& v) override { insert(pos, Conv<T>::from(v)); }
    Dynamic popDyn() override {
        if (items.empty()) return Dynamic();
        return Conv<T>::to(pop());
    }
    Dynamic shiftDyn() override {
        if (items.empty()) return Dynamic();
        return Conv<T>::to(shift());
    }
    void removeAtDyn(int i) override {
        if (i >= 0 && i < length()) eraseItems(items, static_cast<size_t>(i), static_cast<size_t>(i) + 1);
    }
    void resizeDyn(int n) override { items.resize(static_cast<size_t>(std::max(0, n))); }
    int indexOfDyn(const Dynamic& v) const override {
        for (int i = 0; i < length(); ++i)
            if (Conv<T>::to(items[static_cast<size_t>(i)]) == v) return i;
        return -1;
    }
    Ref<ArrayBase> copyDyn() const override { return copy(); }

private:
    static Items toItems(std::vector<T>&& v) {
        if constexpr (std::is_same_v<Items, std::vector<T>>) return std::move(v);
        else return Items(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    }
};

template <class T>
using Array = Ref<ArrayOf<T>>;

template <class T>
Array<T> newArray(std::initializer_list<T> l = {}) {
    return make<ArrayOf<T>>(l);
}
template <class T>
Array<T> newArray(std::vector<T> v) {
    return make<ArrayOf<T>>(std::move(v));
}
using DynArray = Array<Dynamic>;
inline DynArray newDynArray(std::initializer_list<Dynamic> l = {}) { return make<ArrayOf<Dynamic>>(l); }

// Conversion of lists on write: a list of the member's element type is kept
// (the same list); a list of another type is copied element by element; any
// other value gives null.
template <class T>
struct HasContainerConv<ArrayOf<T>> : std::true_type {};
template <class T>
struct Conv<Ref<ArrayOf<T>>> {
    static Ref<ArrayOf<T>> from(const Dynamic& d) {
        if (auto* same = d.as<ArrayOf<T>>()) return Ref<ArrayOf<T>>(same);
        auto* other = d.as<ArrayBase>();
        if (!other) return nullptr;
        auto out = make<ArrayOf<T>>();
        int n = other->length();
        out->items.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) out->items.push_back(Conv<T>::from(other->getDyn(i)));
        return out;
    }
    static Dynamic to(const Ref<ArrayOf<T>>& a) { return Dynamic(a); }
};
