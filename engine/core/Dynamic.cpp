/*
 * Carries out what a Dynamic does once its kind is known: conversion to text, by-name access,
 * calls, equality and hashing. Objects and classes pass by-name access on to their own methods,
 * while plain values are answered here. Strings and objects are counted payloads, and
 * releasePayload gives up one count. Equality and hash belong together: values that compare equal
 * must hash alike, so a change to one may need a matching change to the other.
 */
#include "core/Dynamic.h"

#include "core/Anon.h"
#include "core/Array.h"
#include "core/ClassInfo.h"
#include "core/Function.h"

#include <charconv>
#include <cstring>

static_assert(alignof(detail::StringRep) <= TreeArena::kAlign, "texts are cut from tree chunks");

// Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3. NaN and the limits are handled before
// the cast because casting an out-of-range double is undefined; infinities end at the nearest
// limit.
int32_t toInt(double v) noexcept {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Halves go up, not away from zero: 2.5 gives 3, but -2.5 gives floor(-2.0), which is -2.
int32_t roundToInt(double v) noexcept { return toInt(std::floor(v + 0.5)); }

std::string formatFloat(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0 and is caught here; to_chars would print it as "-0".
    if (v == 0) return "0";
    // Whole numbers print without a point or exponent, so 5.0 gives "5". Below 1e21 they need at
    // most 21 digits and a sign, which fits the buffer. Larger ones and fractions take the
    // shortest form that reads back to the same value.
    if (std::trunc(v) == v && std::fabs(v) < 1e21) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
        return std::string(buf, r.ptr);
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A null pointer becomes an empty text, not a Null value.
Dynamic::Dynamic(const char* s) : kind_(Kind::String), s_(new detail::StringRep(s ? s : "")) {}
Dynamic::Dynamic(std::string_view s) : kind_(Kind::String), s_(new detail::StringRep(std::string(s))) {}
Dynamic::Dynamic(const std::string& s) : kind_(Kind::String), s_(new detail::StringRep(s)) {}
Dynamic::Dynamic(std::string&& s) : kind_(Kind::String), s_(new detail::StringRep(std::move(s))) {}

void Dynamic::releasePayload() noexcept {
    if (kind_ == Kind::String) {
        if (--s_->refs == 0) delete s_;
    } else if (kind_ == Kind::Object) {
        o_->release();
    }
    // Marking the value Null makes a second release harmless. A Class payload is not owned, so
    // nothing is freed for it.
    kind_ = Kind::Null;
}

bool Dynamic::isArray() const noexcept { return as<ArrayBase>() != nullptr; }
bool Dynamic::isAnon() const noexcept { return as<Anon>() != nullptr; }
bool Dynamic::isFunction() const noexcept { return as<Function>() != nullptr; }
ArrayBase* Dynamic::asArray() const noexcept { return as<ArrayBase>(); }
Anon* Dynamic::asAnon() const noexcept { return as<Anon>(); }

const std::string& Dynamic::str() const noexcept {
    // Gives the returned reference something lasting to point to when the value is not a string.
    static const std::string empty;
    return kind_ == Kind::String ? s_->text : empty;
}

std::string Dynamic::asString() const {
    if (kind_ == Kind::String) return s_->text;
    // Null is empty text here but "null" in toString; Conv for std::string relies on this to turn
    // a null write into "".
    if (kind_ == Kind::Null) return std::string();
    return toString();
}

std::string Dynamic::toString() const {
    switch (kind_) {
    case Kind::Null: return "null";
    case Kind::Bool: return b_ ? "true" : "false";
    case Kind::Int: return std::to_string(i_);
    case Kind::Float: return formatFloat(f_);
    case Kind::String: return s_->text;
    case Kind::Object: return o_->toString();
    case Kind::Class: return c_->path();
    }
    return std::string();
}

Dynamic Dynamic::get(std::string_view name) const {
    if (kind_ == Kind::Object) return o_->getField(name);
    // The length counts bytes, so a UTF-8 character beyond ASCII counts more than once.
    if (kind_ == Kind::String && name == "length") return Dynamic(static_cast<int>(s_->text.size()));
    if (kind_ == Kind::Class) return c_->getStatic(name);
    return Dynamic();
}

void Dynamic::set(std::string_view name, const Dynamic& value, Access access) const {
    if (kind_ == Kind::Object) return o_->setField(name, value, access);
    if (kind_ == Kind::Class) return c_->setStatic(name, value, access);
    // Writing to null, numbers, Bools or strings raises, whereas reading an unknown name from them
    // gives null.
    throwInvalidField(name);
}

bool Dynamic::has(std::string_view name) const {
    if (kind_ == Kind::Object) return o_->hasField(name);
    if (kind_ == Kind::Class) return c_->hasStatic(name);
    return false;
}

Dynamic Dynamic::at(int index) const {
    if (auto* a = asArray()) return a->getDyn(index);
    return Dynamic();
}

int Dynamic::length() const noexcept {
    if (auto* a = asArray()) return a->length();
    if (kind_ == Kind::String) return static_cast<int>(s_->text.size());
    return 0;
}

Dynamic Dynamic::call(const Args& args) const {
    if (auto* f = as<Function>()) {
        Ref<Function> keep(f);  // the callable may drop its last holder while running
        return f->invoke(args);
    }
    throw RuntimeError("Cannot call " + toString());
}

Dynamic Dynamic::operator()(std::initializer_list<Dynamic> args) const { return call(Args(args)); }

bool Dynamic::operator==(const Dynamic& o) const noexcept {
    if (isNumber() && o.isNumber()) {
        // Two Ints compare exactly; a mixed pair compares as doubles, so Int 1 equals Float 1.0.
        // NaN equals nothing, itself included.
        if (kind_ == Kind::Int && o.kind_ == Kind::Int) return i_ == o.i_;
        return asFloat() == o.asFloat();
    }
    if (kind_ != o.kind_) return false;
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::Bool: return b_ == o.b_;
    case Kind::String: return s_ == o.s_ || s_->text == o.s_->text;
    case Kind::Class: return c_ == o.c_;
    case Kind::Object: {
        // Identity settles most objects; only functions and enum values can be equal as separate
        // objects.
        if (o_ == o.o_) return true;
        if (auto* f = dynamic_cast<Function*>(o_))
            if (auto* g = dynamic_cast<Function*>(o.o_)) return f->equals(*g);
        if (auto* e = dynamic_cast<EnumValue*>(o_))
            if (auto* e2 = dynamic_cast<EnumValue*>(o.o_)) return e->equals(*e2);
        return false;
    }
    // Int and Float do not get here, since the number branch above has already returned.
    default: return false;
    }
}

size_t Dynamic::hash() const noexcept {
    switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Bool: return b_ ? 1 : 2;
    // Hashed as a double so that Int 1 and Float 1.0, which are equal, land in the same bucket.
    case Kind::Int: return std::hash<double>()(static_cast<double>(i_));
    case Kind::Float: return std::hash<double>()(f_);
    case Kind::String: return std::hash<std::string>()(s_->text);
    case Kind::Class: return std::hash<const void*>()(c_);
    case Kind::Object:
        if (auto* f = dynamic_cast<Function*>(o_)) return f->hashCode();
        if (auto* e = dynamic_cast<EnumValue*>(o_))
            return std::hash<const void*>()(&e->enumClass()) ^ static_cast<size_t>(e->index());
        return std::hash<const void*>()(o_);
    }
    return 0;
}

// Reading past the end gives null, which lets callWithArgs convert every parameter even when fewer
// arguments were passed.
const Dynamic& Args::operator[](size_t i) const noexcept { return i < size_ ? data_[i] : nullDynamic(); }

const Dynamic& nullDynamic() noexcept {
    // One shared constant, so the references handed out stay valid after the call.
    static const Dynamic n;
    return n;
}
