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
#include <iterator>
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

// The elements of a list of references: a vector whose front can be cut in
// O(1). The slots before `head_` are empty; a cut releases the references in
// element order (as a plain erase does) and moves the start up, and the
// buffer is compacted when it would otherwise grow. A Ref is one plain
// pointer, so elements slide as bytes. Read and write it as a std::vector
// (iterators are pointers).
template <class R>
class RefSlots {
    static_assert(sizeof(R) == sizeof(void*));

public:
    using value_type = R;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = R&;
    using const_reference = const R&;
    using pointer = R*;
    using const_pointer = const R*;
    using iterator = R*;
    using const_iterator = const R*;
    using reverse_iterator = std::reverse_iterator<R*>;
    using const_reverse_iterator = std::reverse_iterator<const R*>;

    RefSlots() = default;
    RefSlots(std::initializer_list<R> l) : v_(l) {}
    explicit RefSlots(size_t n) : v_(n) {}
    RefSlots(size_t n, const R& value) : v_(n, value) {}
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    RefSlots(It first, It last) : v_(first, last) {}
    RefSlots(const std::vector<R>& v) : v_(v) {}
    RefSlots(std::vector<R>&& v) : v_(std::move(v)) {}
    RefSlots(const RefSlots& o) : v_(o.begin(), o.end()) {}
    RefSlots(RefSlots&& o) noexcept : v_(std::move(o.v_)), head_(o.head_) { o.head_ = 0; }
    RefSlots& operator=(const RefSlots& o) {
        if (this != &o) assign(o.begin(), o.end());
        return *this;
    }
    RefSlots& operator=(RefSlots&& o) noexcept {
        v_.swap(o.v_);
        std::swap(head_, o.head_);
        return *this;
    }
    RefSlots& operator=(std::initializer_list<R> l) {
        assign(l.begin(), l.end());
        return *this;
    }
    operator std::vector<R>() const { return std::vector<R>(begin(), end()); }

    size_t size() const noexcept { return v_.size() - head_; }
    bool empty() const noexcept { return v_.size() == head_; }
    size_t capacity() const noexcept { return v_.capacity() - head_; }
    R* data() noexcept { return v_.data() + head_; }
    const R* data() const noexcept { return v_.data() + head_; }
    R* begin() noexcept { return data(); }
    R* end() noexcept { return v_.data() + v_.size(); }
    const R* begin() const noexcept { return data(); }
    const R* end() const noexcept { return v_.data() + v_.size(); }
    const R* cbegin() const noexcept { return begin(); }
    const R* cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    R& operator[](size_t i) noexcept { return v_[head_ + i]; }
    const R& operator[](size_t i) const noexcept { return v_[head_ + i]; }
    R& at(size_t i) { return v_.at(head_ + i); }
    const R& at(size_t i) const { return v_.at(head_ + i); }
    R& front() noexcept { return v_[head_]; }
    const R& front() const noexcept { return v_[head_]; }
    R& back() noexcept { return v_.back(); }
    const R& back() const noexcept { return v_.back(); }

    void reserve(size_t n) {
        if (n > capacity()) {
            compact();
            v_.reserve(n);
        }
    }
    void clear() noexcept {
        v_.clear();
        head_ = 0;
    }
    void push_back(const R& value) {
        R copy(value);
        roomAtEnd();
        v_.push_back(std::move(copy));
    }
    void push_back(R&& value) {
        R moved(std::move(value));
        roomAtEnd();
        v_.push_back(std::move(moved));
    }
    template <class... A>
    R& emplace_back(A&&... args) {
        R made(std::forward<A>(args)...);
        roomAtEnd();
        return v_.emplace_back(std::move(made));
    }
    void pop_back() {
        v_.pop_back();
        if (empty()) clear();
    }
    void resize(size_t n) { v_.resize(head_ + n); }
    void resize(size_t n, const R& value) { v_.resize(head_ + n, value); }
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    void assign(It first, It last) {
        std::vector<R> fresh(first, last);
        v_.swap(fresh);
        head_ = 0;
    }
    void assign(size_t n, const R& value) {
        std::vector<R> fresh(n, value);
        v_.swap(fresh);
        head_ = 0;
    }
    void assign(std::initializer_list<R> l) { assign(l.begin(), l.end()); }
    void swap(RefSlots& o) noexcept {
        v_.swap(o.v_);
        std::swap(head_, o.head_);
    }

    // The values [first, first + count) inserted at pos, in that order, with
    // one move of the elements on the shorter side.
    R* insertCopies(const R* pos, const R* first, size_t count) {
        size_t at = static_cast<size_t>(pos - begin());
        if (count == 0) return begin() + at;
        std::vector<R> own;
        if (first + count > v_.data() && first < v_.data() + v_.size()) {  // from this list
            own.assign(first, first + count);
            first = own.data();
        }
        if (at == 0 && head_ >= count) {
            head_ -= count;
        } else {
            size_t tail = size() - at;
            v_.resize(v_.size() + count);
            R* d = data();
            std::memmove(static_cast<void*>(d + at + count), static_cast<const void*>(d + at), tail * sizeof(R));
            // The slots repeat pointers moved up: make them empty without releasing.
            for (size_t i = 0; i < count; ++i) ::new (static_cast<void*>(d + at + i)) R();
        }
        R* d = data();
        for (size_t i = 0; i < count; ++i) d[at + i] = first[i];
        return d + at;
    }
    R* insert(const R* pos, R value) {
        size_t at = static_cast<size_t>(pos - begin());
        insertCopies(pos, &value, 1);
        return begin() + at;
    }
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    R* insert(const R* pos, It first, It last) {
        std::vector<R> values(first, last);
        return insertCopies(pos, values.data(), values.size());
    }
    R* erase(const R* pos) { return erase(pos, pos + 1); }
    // References are released in element order; a cut at the front only
    // moves the start.
    R* erase(const R* first, const R* last) {
        size_t from = static_cast<size_t>(first - begin()), to = static_cast<size_t>(last - begin());
        if (from >= to) return begin() + from;
        R* d = data();
        for (size_t i = from; i < to; ++i) d[i] = nullptr;
        if (from == 0) {
            head_ += to;
            if (empty()) clear();
            return begin();
        }
        size_t tail = size() - to;
        std::memmove(static_cast<void*>(d + from), static_cast<const void*>(d + to), tail * sizeof(R));
        // The last slots now repeat moved pointers: empty them without releasing.
        for (size_t i = from + tail; i < size(); ++i) ::new (static_cast<void*>(d + i)) R();
        v_.resize(head_ + from + tail);
        return begin() + from;
    }

    bool operator==(const RefSlots& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    // The elements to the start of the buffer (the empty slots hold nothing).
    void compact() {
        if (head_ == 0) return;
        size_t n = size();
        R* base = v_.data();
        std::memmove(static_cast<void*>(base), static_cast<const void*>(base + head_), n * sizeof(R));
        for (size_t i = n; i < v_.size(); ++i) ::new (static_cast<void*>(base + i)) R();
        v_.resize(n);
        head_ = 0;
    }
    // A full buffer whose cut front is at least half the elements is
    // compacted instead of grown.
    void roomAtEnd() {
        if (v_.size() == v_.capacity() && head_ > 0 && head_ * 2 >= size()) compact();
    }

    std::vector<R> v_;
    size_t head_ = 0;
};

template <class V>
struct IsRefSlots : std::false_type {};
template <class R>
struct IsRefSlots<RefSlots<R>> : std::true_type {};

// Element storage: lists of Dynamic (the ones parsers build) take their
// buffers through TreeArena; lists of references are RefSlots.
template <class T>
struct ArrayItems {
    using type = std::vector<T>;
};
template <>
struct ArrayItems<Dynamic> {
    using type = std::vector<Dynamic, TreeAllocator<Dynamic>>;
};
template <class T>
struct ArrayItems<Ref<T>> {
    using type = RefSlots<Ref<T>>;
};

template <class V>
void eraseItems(V& v, size_t first, size_t last) {
    if (first >= last) return;
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(last));
}

template <class V>
void insertItem(V& v, size_t pos, typename V::value_type value) {
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), std::move(value));
}

// The values [first, first + count) inserted at pos, in that order, with one
// move of the elements after pos.
template <class V>
void insertItems(V& v, size_t pos, const typename V::value_type* first, size_t count) {
    if (count == 0) return;
    if constexpr (IsRefSlots<V>::value) v.insertCopies(v.begin() + pos, first, count);
    else v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), first, first + count);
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
        if constexpr (IsRefSlots<Items>::value) {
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
