#pragma once
// Conversion between C++ member types and Dynamic, the rules of every by-name
// write (and of arguments passed to bound methods):
//  bool        true for true or a non-zero number; false otherwise
//  integers    Float truncated toward zero; Int kept; Bool 1/0; text and null 0
//  floats      numbers as numbers; anything else 0
//  std::string text unchanged; numbers, Bools and objects their text form;
//              null gives "" (members that must tell null apart are Dynamic)
//  Ref<T>      the object when it is a T or a subclass; anything else null
//  Dynamic     unchanged
//  callables   std::function members take any callable Dynamic (null: empty)
//  enums       registered enums (REFLECT_ENUM) by value, Ints by index
// Array<T> and Map<K,V> conversions live beside those types.
#include "core/Dynamic.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

template <class T, class = void>
struct Conv;

template <>
struct Conv<Dynamic> {
    static Dynamic from(const Dynamic& d) { return d; }
    static Dynamic to(const Dynamic& d) { return d; }
};
template <>
struct Conv<bool> {
    static bool from(const Dynamic& d) { return d.asBool(); }
    static Dynamic to(bool v) { return Dynamic(v); }
};
template <class T>
struct Conv<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T from(const Dynamic& d) {
        if constexpr (sizeof(T) > sizeof(int32_t)) {
            if (d.isFloat()) {
                double f = d.asFloat();
                if (!std::isfinite(f)) return 0;
                f = std::trunc(f);
                if (f <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
                if (f >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
                return static_cast<T>(f);
            }
        }
        return static_cast<T>(d.asInt());
    }
    static Dynamic to(T v) { return Dynamic(v); }
};
template <class T>
struct Conv<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T from(const Dynamic& d) { return static_cast<T>(d.asFloat()); }
    static Dynamic to(T v) { return Dynamic(static_cast<double>(v)); }
};
// A colour that crosses by name as an ARGB Int (0xFFFFFFFF reads -1). A Float
// is truncated (a non-finite one gives 0); other values read as an Int.
struct ArgbValue {
    uint32_t value = 0;
    operator uint32_t() const { return value; }
};
template <>
struct Conv<ArgbValue> {
    static ArgbValue from(const Dynamic& d) {
        if (d.isFloat()) {
            double f = d.asFloat();
            if (!std::isfinite(f)) return {0};
            return {static_cast<uint32_t>(static_cast<int64_t>(std::trunc(f)))};
        }
        return {static_cast<uint32_t>(d.asInt())};
    }
    static Dynamic to(ArgbValue c) { return Dynamic(static_cast<int32_t>(c.value)); }
};

template <>
struct Conv<std::string> {
    static std::string from(const Dynamic& d) { return d.asString(); }
    static Dynamic to(const std::string& v) { return Dynamic(v); }
};
// Containers (Array, Map) convert element by element; see their headers.
template <class T>
struct HasContainerConv : std::false_type {};

template <class T>
struct Conv<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T> && !HasContainerConv<T>::value>> {
    static Ref<T> from(const Dynamic& d) { return d.asRef<T>(); }
    static Dynamic to(const Ref<T>& v) { return Dynamic(v); }
};

// Wraps a C++ callable as a by-name callable (defined in Function.h).
Dynamic makeFunction(std::function<Dynamic(const Args&)> fn, std::string name = "");

namespace detail {
template <class T>
using Bare = std::remove_cvref_t<T>;

template <class R, class... A, size_t... I>
Dynamic callWithArgs(const std::function<R(A...)>& f, const Args& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(Conv<Bare<A>>::from(args[I])...);
        return Dynamic();
    } else {
        return Conv<Bare<R>>::to(f(Conv<Bare<A>>::from(args[I])...));
    }
}
}  // namespace detail

// A typed callback member (onComplete, finishCallback, ...). Writing a callable
// Dynamic wraps it; reading gives a callable that runs the C++ function.
template <class R, class... A>
struct Conv<std::function<R(A...)>> {
    static std::function<R(A...)> from(const Dynamic& d) {
        if (!d.isFunction()) return {};
        return [d](A... a) -> R {
            Dynamic result = d(std::initializer_list<Dynamic>{Conv<detail::Bare<A>>::to(a)...});
            if constexpr (!std::is_void_v<R>) return Conv<detail::Bare<R>>::from(result);
        };
    }
    static Dynamic to(const std::function<R(A...)>& f) {
        if (!f) return Dynamic();
        return makeFunction(
            [f](const Args& args) { return detail::callWithArgs(f, args, std::index_sequence_for<A...>{}); });
    }
};

// Registered enums: EnumBinding<E> is specialised by REFLECT_ENUM.
template <class E>
struct EnumBinding;

Dynamic makeEnumValue(const ClassInfo& cls, int index);
int enumIndexOf(const Dynamic& d, const ClassInfo& cls);

template <class E>
struct Conv<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E from(const Dynamic& d) {
        if (d.isNumber()) return static_cast<E>(d.asInt());
        int i = enumIndexOf(d, EnumBinding<E>::info());
        return static_cast<E>(i < 0 ? 0 : i);
    }
    static Dynamic to(E v) { return makeEnumValue(EnumBinding<E>::info(), static_cast<int>(v)); }
};

template <class T>
T fromDynamic(const Dynamic& d) {
    return Conv<T>::from(d);
}
template <class T>
Dynamic toDynamic(const T& v) {
    return Conv<T>::to(v);
}
