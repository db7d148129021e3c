#pragma once
// The one dynamic value type: everything that crosses by name (scripts, JSON,
// saves, tween property bags, option rows, the expression interpreter).
//
// Kinds: null, Bool, Int (32-bit), Float (64-bit), String, Object (any
// reference-counted object: instances, lists, records, maps, enum values,
// callables) and Class (a class reference). Int and Float stay distinct.
// Lists, records and maps are objects, so a Dynamic that holds one shares it.
//
// Conversions (the same rules every by-name write uses):
//  asBool   true for true and for a non-zero number; false otherwise.
//  asInt    Int kept; Float truncated toward zero (NaN gives 0, out-of-range
//           values and infinities clamp to the Int range); Bool 1/0; else 0.
//  asFloat  numbers as numbers; anything else 0.
//  asString String content; null gives ""; anything else its text form.
//  toString the standard text form: "null", "true", Int digits, a Float in the
//           shortest form that reads back the same (a whole Float has no ".0"),
//           "NaN", "Infinity", "-Infinity", lists "[a,b]", records
//           "{a: 1, b: 2}", maps "{k => v}", classes by dotted path.
#include "core/Object.h"
#include "core/TreeArena.h"

#include <cmath>
#include <cstring>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ClassInfo;
class ArrayBase;
class Anon;

namespace detail {
struct StringRep {
    TREE_ARENA_ALLOCATED
    mutable int32_t refs = 1;
    std::string text;
    explicit StringRep(std::string t) : text(std::move(t)) {}
};
}  // namespace detail

// Float to Int the one checked way (truncation toward zero).
int32_t toInt(double v) noexcept;
// Rounding: floor(v + 0.5), halves up also below zero.
int32_t roundToInt(double v) noexcept;
// Shortest text that reads back the same; whole values print without ".0".
std::string formatFloat(double v);

class Args;

class Dynamic {
public:
    enum class Kind : uint8_t { Null, Bool, Int, Float, String, Object, Class };

    Dynamic() noexcept : kind_(Kind::Null), i_(0) {}
    Dynamic(std::nullptr_t) noexcept : Dynamic() {}
    template <class T>
        requires std::same_as<T, bool> Dynamic(T b)
    noexcept : kind_(Kind::Bool), b_(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Dynamic(T v)
    noexcept {
        if (std::in_range<int32_t>(v)) {
            kind_ = Kind::Int;
            i_ = static_cast<int32_t>(v);
        } else {
            kind_ = Kind::Float;
            f_ = static_cast<double>(v);
        }
    }
    template <std::floating_point T>
    Dynamic(T v) noexcept : kind_(Kind::Float), f_(static_cast<double>(v)) {}
    Dynamic(const char* s);
    Dynamic(std::string_view s);
    Dynamic(const std::string& s);
    Dynamic(std::string&& s);
    Dynamic(Object* o) noexcept : kind_(o ? Kind::Object : Kind::Null), o_(o) {
        if (o_) o_->retain();
    }
    template <class T>
        requires std::derived_from<T, Object> Dynamic(T* o)
    noexcept : Dynamic(static_cast<Object*>(o)) {}
    template <class T>
    Dynamic(const Ref<T>& r) noexcept : Dynamic(static_cast<Object*>(r.get())) {}
    Dynamic(const ClassInfo* c) noexcept : kind_(c ? Kind::Class : Kind::Null), c_(c) {}

    Dynamic(const Dynamic& o) noexcept : kind_(o.kind_), i_(0) {
        copyPayload(o);
        retainPayload();
    }
    Dynamic(Dynamic&& o) noexcept : kind_(o.kind_), i_(0) {
        copyPayload(o);
        o.kind_ = Kind::Null;
    }
    Dynamic& operator=(const Dynamic& o) noexcept {
        Dynamic tmp(o);
        swap(tmp);
        return *this;
    }
    Dynamic& operator=(Dynamic&& o) noexcept {
        Dynamic tmp(std::move(o));
        swap(tmp);
        return *this;
    }
    ~Dynamic() {
        if (kind_ == Kind::String || kind_ == Kind::Object) releasePayload();
    }
    void swap(Dynamic& o) noexcept;

    Kind kind() const noexcept { return kind_; }
    bool isNull() const noexcept { return kind_ == Kind::Null; }
    bool isBool() const noexcept { return kind_ == Kind::Bool; }
    bool isInt() const noexcept { return kind_ == Kind::Int; }
    bool isFloat() const noexcept { return kind_ == Kind::Float; }
    bool isNumber() const noexcept { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool isString() const noexcept { return kind_ == Kind::String; }
    bool isObject() const noexcept { return kind_ == Kind::Object; }
    bool isClass() const noexcept { return kind_ == Kind::Class; }
    bool isArray() const noexcept;
    bool isAnon() const noexcept;
    bool isFunction() const noexcept;

    bool asBool() const noexcept;
    int32_t asInt() const noexcept;
    double asFloat() const noexcept;
    std::string asString() const;
    // The String content when this is a String, else an empty text.
    const std::string& str() const noexcept;
    std::string toString() const;

    Object* asObject() const noexcept { return kind_ == Kind::Object ? o_ : nullptr; }
    template <class T>
    T* as() const noexcept {
        return kind_ == Kind::Object ? dynamic_cast<T*>(o_) : nullptr;
    }
    template <class T>
    Ref<T> asRef() const noexcept {
        return Ref<T>(as<T>());
    }
    const ClassInfo* asClass() const noexcept { return kind_ == Kind::Class ? c_ : nullptr; }
    ArrayBase* asArray() const noexcept;
    Anon* asAnon() const noexcept;

    // Member of an object (or "length" of a String or list); null otherwise.
    Dynamic get(std::string_view name) const;
    // Writes a member; raises "Invalid field:<name>" when the value is not an
    // object that accepts it.
    void set(std::string_view name, const Dynamic& value, Access access = Access::Property) const;
    bool has(std::string_view name) const;
    // List element (null out of range or when this is not a list).
    Dynamic at(int index) const;
    int length() const noexcept;

    // Calls a callable; raises when this is not one.
    Dynamic call(const Args& args) const;
    Dynamic operator()(std::initializer_list<Dynamic> args) const;

    // Value equality as scripts see it: numbers by value (1 == 1.0), Strings by
    // content, objects and classes by identity, callables by target and method.
    bool operator==(const Dynamic& o) const noexcept;
    size_t hash() const noexcept;

private:
    void copyPayload(const Dynamic& o) noexcept;
    void retainPayload() const noexcept;
    // Drops the String or Object reference (out of line: numbers, the common
    // case, only pay for the kind test).
    void releasePayload() noexcept;

    Kind kind_;
    union {
        bool b_;
        int32_t i_;
        double f_;
        detail::StringRep* s_;
        Object* o_;
        const ClassInfo* c_;
    };
};

static_assert(sizeof(double) >= sizeof(void*), "the payload swap copies the widest member");

// The payload is plain bits (a number or a counted pointer), so swapping moves
// the bits and the ownership with them.
inline void Dynamic::swap(Dynamic& o) noexcept {
    std::swap(kind_, o.kind_);
    unsigned char tmp[sizeof(f_)];
    std::memcpy(tmp, &f_, sizeof(f_));
    std::memcpy(&f_, &o.f_, sizeof(f_));
    std::memcpy(&o.f_, tmp, sizeof(f_));
}

// Inline: every copy, move and destruction of a value runs these. The payload
// is copied as plain bits, whatever the kind (no branch per kind).
inline void Dynamic::copyPayload(const Dynamic& o) noexcept { std::memcpy(&f_, &o.f_, sizeof(f_)); }

inline void Dynamic::retainPayload() const noexcept {
    if (kind_ == Kind::String) ++s_->refs;
    else if (kind_ == Kind::Object) o_->retain();
}

// Inline: the expression interpreter's arithmetic reads numbers through these.
inline bool Dynamic::asBool() const noexcept {
    switch (kind_) {
    case Kind::Bool: return b_;
    case Kind::Int: return i_ != 0;
    case Kind::Float: return f_ != 0 && !std::isnan(f_);
    default: return false;
    }
}

inline int32_t Dynamic::asInt() const noexcept {
    if (kind_ == Kind::Int) return i_;
    if (kind_ == Kind::Float) return toInt(f_);
    return kind_ == Kind::Bool && b_ ? 1 : 0;
}

inline double Dynamic::asFloat() const noexcept {
    if (kind_ == Kind::Float) return f_;
    return kind_ == Kind::Int ? i_ : 0;
}

struct DynamicHash {
    size_t operator()(const Dynamic& d) const noexcept { return d.hash(); }
};

// Arguments of a by-name call. Reading past the end gives null.
class Args {
public:
    Args() noexcept = default;
    // Argument lists live for the call they are built for.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
#endif
    Args(std::initializer_list<Dynamic> l) noexcept : data_(l.begin()), size_(l.size()) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    Args(const std::vector<Dynamic>& v) noexcept : data_(v.data()), size_(v.size()) {}
    Args(const Dynamic* d, size_t n) noexcept : data_(d), size_(n) {}
    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const Dynamic& operator[](size_t i) const noexcept;
    // True when argument i was passed and is not null.
    bool has(size_t i) const noexcept { return i < size_ && !data_[i].isNull(); }
    const Dynamic* begin() const noexcept { return data_; }
    const Dynamic* end() const noexcept { return data_ + size_; }
    Args tail(size_t from) const noexcept { return from >= size_ ? Args() : Args(data_ + from, size_ - from); }
    std::vector<Dynamic> toVector() const { return std::vector<Dynamic>(begin(), end()); }

private:
    const Dynamic* data_ = nullptr;
    size_t size_ = 0;
};

// The null value, for returning references.
const Dynamic& nullDynamic() noexcept;
