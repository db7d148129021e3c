#pragma once
// Registration of by-name members, one line per member, beside each class:
//
//   // Sprite.h
//   class FlxSprite : public FlxObject {
//       REFLECT_CLASS_DECL(FlxSprite)
//       ...
//   };
//   // Sprite.cpp
//   REFLECT_CLASS(FlxSprite, FlxObject, "flixel.FlxSprite") {
//       c.field("alpha", &FlxSprite::alpha);
//       c.prop("texture", &Note::texture, &Note::set_texture);
//       c.getter("length", &FlxTypedGroup::get_length);
//       c.method("loadGraphic", &FlxSprite::loadGraphic, {false, 0, 0});
//       c.staticField("SONG", &PlayState::SONG);
//       c.ctor<float, float, Dynamic>({0, 0, nullptr});
//   }
//
// Method arguments are converted as by-name writes are. A missing or null
// argument takes the parameter's registered default (defaults are given for the
// trailing parameters); without one it receives the converted null (false, 0,
// "", null). Extra arguments are ignored. Callables may be member function
// pointers or lambdas whose first parameter is the object (C&).
#include "core/Anon.h"
#include "core/Array.h"
#include "core/ClassInfo.h"
#include "core/Convert.h"
#include "core/Function.h"
#include "core/Map.h"
#include "core/ScriptReach.h"

#include <tuple>
#include <type_traits>
#include <vector>

namespace detail {

template <class F>
struct FnTraits : FnTraits<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using ArgTuple = std::tuple<A...>;
    static constexpr bool isMember = false;
};
template <class R, class... A>
struct FnTraits<R(A...)> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using ArgTuple = std::tuple<A...>;
    using Class = C;
    static constexpr bool isMember = true;
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

template <class A>
Bare<A> convertArg(const Args& args, size_t i, const std::vector<Dynamic>& defaults, size_t nParams) {
    using T = Bare<A>;
    if (args.has(i)) return Conv<T>::from(args[i]);
    size_t firstDefault = nParams - std::min(nParams, defaults.size());
    if (i >= firstDefault) return Conv<T>::from(defaults[i - firstDefault]);
    return Conv<T>::from(Dynamic());
}

template <class R, class Call>
Dynamic wrapResult(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return Dynamic();
    } else {
        return Conv<Bare<R>>::to(call());
    }
}

// Calls f(prefix..., converted args...) where the tuple lists the converted
// parameter types (after any prefix such as the object reference).
template <class R, class Tuple, size_t Skip, class F, class... Prefix, size_t... I>
Dynamic invokeConverted(F& f, const Args& args, const std::vector<Dynamic>& defaults, std::index_sequence<I...>,
                        Prefix&&... prefix) {
    [[maybe_unused]] constexpr size_t n = sizeof...(I);
    return wrapResult<R>([&]() -> decltype(auto) {
        return std::invoke(f, std::forward<Prefix>(prefix)...,
                           convertArg<std::tuple_element_t<I + Skip, Tuple>>(args, I, defaults, n)...);
    });
}

// Parameters of a method: a member function's own, a lambda's after the object.
template <class M>
constexpr int methodArity() {
    constexpr int n = static_cast<int>(std::tuple_size_v<typename FnTraits<M>::ArgTuple>);
    return std::is_member_function_pointer_v<M> ? n : n - 1;
}

template <class C, class M>
std::function<Dynamic(Object&, const Args&)> bindMethod(M m, std::vector<Dynamic> defaults) {
    using Tr = FnTraits<M>;
    using Tuple = typename Tr::ArgTuple;
    if constexpr (std::is_member_function_pointer_v<M>) {
        constexpr size_t n = std::tuple_size_v<Tuple>;
        return [m, defaults = std::move(defaults)](Object& o, const Args& args) mutable {
            return invokeConverted<typename Tr::Ret, Tuple, 0>(m, args, defaults, std::make_index_sequence<n>{},
                                                               static_cast<C&>(o));
        };
    } else {
        constexpr size_t n = std::tuple_size_v<Tuple> - 1;  // first parameter is the object
        return [m, defaults = std::move(defaults)](Object& o, const Args& args) mutable {
            return invokeConverted<typename Tr::Ret, Tuple, 1>(m, args, defaults, std::make_index_sequence<n>{},
                                                               static_cast<C&>(o));
        };
    }
}

template <class F>
std::function<Dynamic(const Args&)> bindStatic(F f, std::vector<Dynamic> defaults) {
    using Tr = FnTraits<F>;
    using Tuple = typename Tr::ArgTuple;
    constexpr size_t n = std::tuple_size_v<Tuple>;
    return [f, defaults = std::move(defaults)](const Args& args) mutable {
        return invokeConverted<typename Tr::Ret, Tuple, 0>(f, args, defaults, std::make_index_sequence<n>{});
    };
}

// Setter callables: member function taking the value, or lambda (C&, value).
template <class C, class S>
std::function<void(Object&, const Dynamic&)> bindSetter(S s) {
    using Tr = FnTraits<S>;
    using Tuple = typename Tr::ArgTuple;
    if constexpr (std::is_member_function_pointer_v<S>) {
        using V = Bare<std::tuple_element_t<0, Tuple>>;
        return [s](Object& o, const Dynamic& d) { (static_cast<C&>(o).*s)(Conv<V>::from(d)); };
    } else {
        using V = Bare<std::tuple_element_t<1, Tuple>>;
        return [s](Object& o, const Dynamic& d) { s(static_cast<C&>(o), Conv<V>::from(d)); };
    }
}
template <class C, class G>
std::function<Dynamic(Object&)> bindGetter(G g) {
    using Tr = FnTraits<G>;
    using R = Bare<typename Tr::Ret>;
    if constexpr (std::is_member_function_pointer_v<G>) {
        return [g](Object& o) { return Conv<R>::to((static_cast<C&>(o).*g)()); };
    } else {
        return [g](Object& o) { return Conv<R>::to(g(static_cast<C&>(o))); };
    }
}

class ClassRegistrar {
public:
    explicit ClassRegistrar(const ClassInfo& (*fn)()) { fn(); }
};

}  // namespace detail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}
    ClassInfo& info() { return info_; }

    template <class T>
    ClassBuilder& field(const char* name, T C::*ptr) {
        Member m;
        m.kind = Member::Kind::Field;
        m.name = name;
        m.get = [ptr](Object& o) { return Conv<T>::to(static_cast<C&>(o).*ptr); };
        m.setPlain = [ptr](Object& o, const Dynamic& v) { static_cast<C&>(o).*ptr = Conv<T>::from(v); };
        m.setProperty = m.setPlain;
        info_.addMember(std::move(m));
        return *this;
    }
    // A field its owner cannot do without (a list or group it walks every
    // frame): a write of a value that does not give a T other than null
    // raises "Invalid value for field:<name>" and keeps the old value.
    template <class T>
    ClassBuilder& requiredField(const char* name, T C::*ptr) {
        Member m;
        m.kind = Member::Kind::Field;
        m.name = name;
        m.get = [ptr](Object& o) { return Conv<T>::to(static_cast<C&>(o).*ptr); };
        m.setPlain = [ptr, name](Object& o, const Dynamic& v) {
            T value = Conv<T>::from(v);
            if (!value) throw RuntimeError("Invalid value for field:" + std::string(name));
            static_cast<C&>(o).*ptr = std::move(value);
        };
        m.setProperty = m.setPlain;
        info_.addMember(std::move(m));
        return *this;
    }
    // A field that scripts can read but not write.
    template <class T>
    ClassBuilder& readOnly(const char* name, T C::*ptr) {
        Member m;
        m.kind = Member::Kind::Computed;
        m.name = name;
        m.get = [ptr](Object& o) { return Conv<T>::to(static_cast<C&>(o).*ptr); };
        info_.addMember(std::move(m));
        return *this;
    }
    // A field kept in a part of the object (a record it holds or an object it
    // owns): `at` is a callable (C&) -> T& giving the place. By name it is a
    // plain field of C, as if declared there.
    template <class A>
    ClassBuilder& fieldAt(const char* name, A at) {
        using T = std::remove_reference_t<std::invoke_result_t<A, C&>>;
        Member m;
        m.kind = Member::Kind::Field;
        m.name = name;
        m.get = [at](Object& o) { return Conv<T>::to(at(static_cast<C&>(o))); };
        m.setPlain = [at](Object& o, const Dynamic& v) { at(static_cast<C&>(o)) = Conv<T>::from(v); };
        m.setProperty = m.setPlain;
        info_.addMember(std::move(m));
        return *this;
    }
    // requiredField for a field kept in a part of the object.
    template <class A>
    ClassBuilder& requiredFieldAt(const char* name, A at) {
        using T = std::remove_reference_t<std::invoke_result_t<A, C&>>;
        Member m;
        m.kind = Member::Kind::Field;
        m.name = name;
        m.get = [at](Object& o) { return Conv<T>::to(at(static_cast<C&>(o))); };
        m.setPlain = [at, name](Object& o, const Dynamic& v) {
            T value = Conv<T>::from(v);
            if (!value) throw RuntimeError("Invalid value for field:" + std::string(name));
            at(static_cast<C&>(o)) = std::move(value);
        };
        m.setProperty = m.setPlain;
        info_.addMember(std::move(m));
        return *this;
    }
    template <class T, class S>
    ClassBuilder& prop(const char* name, T C::*ptr, S setter) {
        Member m;
        m.kind = Member::Kind::Property;
        m.name = name;
        m.get = [ptr](Object& o) { return Conv<T>::to(static_cast<C&>(o).*ptr); };
        m.setPlain = [ptr](Object& o, const Dynamic& v) { static_cast<C&>(o).*ptr = Conv<T>::from(v); };
        m.setProperty = detail::bindSetter<C>(setter);
        info_.addMember(std::move(m));
        return *this;
    }
    template <class G>
    ClassBuilder& getter(const char* name, G g) {
        Member m;
        m.kind = Member::Kind::Computed;
        m.name = name;
        m.get = detail::bindGetter<C>(g);
        info_.addMember(std::move(m));
        return *this;
    }
    template <class G, class S>
    ClassBuilder& computed(const char* name, G g, S s) {
        Member m;
        m.kind = Member::Kind::Computed;
        m.name = name;
        m.get = detail::bindGetter<C>(g);
        m.setPlain = detail::bindSetter<C>(s);
        m.setProperty = m.setPlain;
        info_.addMember(std::move(m));
        return *this;
    }
    template <class M>
    ClassBuilder& method(const char* name, M m, std::vector<Dynamic> trailingDefaults = {}) {
        Member mem;
        mem.kind = Member::Kind::Method;
        mem.name = name;
        mem.call = detail::bindMethod<C>(m, std::move(trailingDefaults));
        mem.arity = detail::methodArity<M>();
        info_.addMember(std::move(mem));
        return *this;
    }
    // A method taking the raw argument list: lambda (C&, const Args&) -> Dynamic;
    // arity is the number of parameters it stands for (-1: not stated).
    template <class F>
    ClassBuilder& rawMethod(const char* name, F f, int arity = -1) {
        Member mem;
        mem.kind = Member::Kind::Method;
        mem.name = name;
        mem.arity = arity;
        mem.call = [f](Object& o, const Args& a) -> Dynamic { return f(static_cast<C&>(o), a); };
        info_.addMember(std::move(mem));
        return *this;
    }

    template <class T>
    ClassBuilder& staticField(const char* name, T* ptr) {
        StaticMember m;
        m.kind = Member::Kind::Field;
        m.name = name;
        m.get = [ptr]() { return Conv<T>::to(*ptr); };
        m.setPlain = [ptr](const Dynamic& v) { *ptr = Conv<T>::from(v); };
        m.setProperty = m.setPlain;
        info_.addStatic(std::move(m));
        return *this;
    }
    template <class T, class S>
    ClassBuilder& staticProp(const char* name, T* ptr, S setter) {
        StaticMember m;
        m.kind = Member::Kind::Property;
        m.name = name;
        m.get = [ptr]() { return Conv<T>::to(*ptr); };
        m.setPlain = [ptr](const Dynamic& v) { *ptr = Conv<T>::from(v); };
        using V = detail::Bare<std::tuple_element_t<0, typename detail::FnTraits<S>::ArgTuple>>;
        m.setProperty = [setter](const Dynamic& v) { setter(Conv<V>::from(v)); };
        info_.addStatic(std::move(m));
        return *this;
    }
    template <class G>
    ClassBuilder& staticGetter(const char* name, G g) {
        StaticMember m;
        m.kind = Member::Kind::Computed;
        m.name = name;
        using R = detail::Bare<typename detail::FnTraits<G>::Ret>;
        m.get = [g]() { return Conv<R>::to(g()); };
        info_.addStatic(std::move(m));
        return *this;
    }
    template <class G, class S>
    ClassBuilder& staticComputed(const char* name, G g, S s) {
        staticGetter(name, g);
        using V = detail::Bare<std::tuple_element_t<0, typename detail::FnTraits<S>::ArgTuple>>;
        StaticMember m;
        m.kind = Member::Kind::Computed;
        m.name = name;
        using R = detail::Bare<typename detail::FnTraits<G>::Ret>;
        m.get = [g]() { return Conv<R>::to(g()); };
        m.setPlain = [s](const Dynamic& v) { s(Conv<V>::from(v)); };
        m.setProperty = m.setPlain;
        info_.addStatic(std::move(m));
        return *this;
    }
    template <class F>
    ClassBuilder& staticMethod(const char* name, F f, std::vector<Dynamic> trailingDefaults = {}) {
        StaticMember m;
        m.kind = Member::Kind::Method;
        m.name = name;
        m.call = detail::bindStatic(f, std::move(trailingDefaults));
        m.arity = static_cast<int>(std::tuple_size_v<typename detail::FnTraits<F>::ArgTuple>);
        info_.addStatic(std::move(m));
        return *this;
    }
    template <class F>
    ClassBuilder& rawStaticMethod(const char* name, F f) {
        StaticMember m;
        m.kind = Member::Kind::Method;
        m.name = name;
        m.call = [f](const Args& a) -> Dynamic { return f(a); };
        info_.addStatic(std::move(m));
        return *this;
    }

    // Creation by name with converted arguments.
    template <class... A>
    ClassBuilder& ctor(std::vector<Dynamic> trailingDefaults = {}) {
        info_.setFactory([defaults = std::move(trailingDefaults)](const Args& args) -> Dynamic {
            return construct<A...>(args, defaults, std::index_sequence_for<A...>{});
        });
        return *this;
    }
    // Creation by name from the raw argument list.
    template <class F>
    ClassBuilder& factory(F f) {
        info_.setFactory([f](const Args& a) -> Dynamic { return Dynamic(f(a)); });
        return *this;
    }

    // Script rules (core/ScriptReach.h), after the member's registration: the
    // member or static `name` is refused to scripts for the reason given; or
    // its by-name calls and writes run `check` first; or the Strings among the
    // arguments at these indexes must name content files.
    ClassBuilder& notForScripts(const char* name, Reach why) {
        info_.setScriptRule(name, ScriptRule{why, nullptr});
        return *this;
    }
    ClassBuilder& scriptCheck(const char* name, decltype(ScriptRule::check) check) {
        info_.setScriptRule(name, ScriptRule{std::nullopt, std::move(check)});
        return *this;
    }
    ClassBuilder& contentPaths(const char* name, std::initializer_list<size_t> indexes);
    // The same for creation by name.
    ClassBuilder& newNotForScripts(Reach why) {
        info_.setCreateRule(ScriptRule{why, nullptr});
        return *this;
    }
    ClassBuilder& newScriptCheck(decltype(ScriptRule::check) check) {
        info_.setCreateRule(ScriptRule{std::nullopt, std::move(check)});
        return *this;
    }
    ClassBuilder& newContentPaths(std::initializer_list<size_t> indexes);

    // Enum constructors (for enum classes).
    ClassBuilder& value(const char* name) {
        info_.addEnumConstructor(name, 0);
        return *this;
    }
    ClassBuilder& constructor(const char* name, int arity) {
        info_.addEnumConstructor(name, arity);
        return *this;
    }

private:
    template <class... A, size_t... I>
    static Dynamic construct(const Args& args, const std::vector<Dynamic>& defaults, std::index_sequence<I...>) {
        [[maybe_unused]] constexpr size_t n = sizeof...(A);
        return Dynamic(make<C>(detail::convertArg<A>(args, I, defaults, n)...));
    }
    ClassInfo& info_;
};

template <class C>
ClassBuilder<C>& ClassBuilder<C>::contentPaths(const char* name, std::initializer_list<size_t> indexes) {
    info_.setScriptRule(name, ScriptReach::contentPaths(indexes));
    return *this;
}
template <class C>
ClassBuilder<C>& ClassBuilder<C>::newContentPaths(std::initializer_list<size_t> indexes) {
    info_.setCreateRule(ScriptReach::contentPaths(indexes));
    return *this;
}

namespace detail {
template <class C>
const ClassInfo* buildClass(const char* path, const ClassInfo* super, void (*body)(ClassBuilder<C>&)) {
    auto* info = new ClassInfo(path, super);
    ClassBuilder<C> b(*info);
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) b.template ctor<>();
    body(b);
    Classes::add(*info);
    return info;
}
// An enum class with no C++ type of its own.
const ClassInfo* buildEnum(const char* path, void (*body)(ClassBuilder<EnumValue>&));
}  // namespace detail

#define REFLECT_CONCAT2(a, b) a##b
#define REFLECT_CONCAT(a, b) REFLECT_CONCAT2(a, b)

// Defines Cls::staticClass() with its member table; the body follows the macro
// and fills the builder `c`.
#define REFLECT_CLASS(Cls, Base, PathStr) REFLECT_CLASS_IMPL(Cls, Base, PathStr, REFLECT_CONCAT(reflectBody_, __LINE__))
#define REFLECT_CLASS_IMPL(Cls, Base, PathStr, Body)                                                      \
    static void Body(::ClassBuilder<Cls>& c);                                                             \
    const ::ClassInfo& Cls::staticClass() {                                                               \
        static const ::ClassInfo* info = ::detail::buildClass<Cls>(PathStr, &Base::staticClass(), &Body); \
        return *info;                                                                                     \
    }                                                                                                     \
    static const ::detail::ClassRegistrar REFLECT_CONCAT(Body, _registrar)(&Cls::staticClass);            \
    static void Body([[maybe_unused]] ::ClassBuilder<Cls>& c)

// A C++ enum reachable by name: declare REFLECT_ENUM_DECL(E) in the header and
// define REFLECT_ENUM(E, "Path") { c.value("A"); c.value("B"); } in a source
// file, listing the values in their C++ order.
#define REFLECT_ENUM_DECL(E)              \
    template <>                           \
    struct EnumBinding<E> {               \
        static const ::ClassInfo& info(); \
    };
#define REFLECT_ENUM(E, PathStr) REFLECT_ENUM_IMPL(E, PathStr, REFLECT_CONCAT(reflectEnum_, __LINE__))
#define REFLECT_ENUM_IMPL(E, PathStr, Body)                                                        \
    static void Body(::ClassBuilder<::EnumValue>& c);                                              \
    const ::ClassInfo& EnumBinding<E>::info() {                                                    \
        static const ::ClassInfo* info = ::detail::buildEnum(PathStr, &Body);                      \
        return *info;                                                                              \
    }                                                                                              \
    static const ::detail::ClassRegistrar REFLECT_CONCAT(Body, _registrar)(&EnumBinding<E>::info); \
    static void Body([[maybe_unused]] ::ClassBuilder<::EnumValue>& c)

// An enum with constructor arguments and no C++ type: defines a function
// `const ClassInfo& Fn()` returning the enum class.
#define REFLECT_ENUM_INFO(Fn, PathStr) REFLECT_ENUM_INFO_IMPL(Fn, PathStr, REFLECT_CONCAT(reflectEnumInfo_, __LINE__))
#define REFLECT_ENUM_INFO_IMPL(Fn, PathStr, Body)                                \
    static void Body(::ClassBuilder<::EnumValue>& c);                            \
    const ::ClassInfo& Fn() {                                                    \
        static const ::ClassInfo* info = ::detail::buildEnum(PathStr, &Body);    \
        return *info;                                                            \
    }                                                                            \
    static const ::detail::ClassRegistrar REFLECT_CONCAT(Body, _registrar)(&Fn); \
    static void Body([[maybe_unused]] ::ClassBuilder<::EnumValue>& c)

// Adds members to a class registered elsewhere (used for the engine hub FlxG,
// whose statics are defined by the areas that own them). Only for statics, or
// for classes without subclasses: a subclass copies its bases' members when it
// is built.
#define REFLECT_EXTEND(Cls) REFLECT_EXTEND_IMPL(Cls, REFLECT_CONCAT(reflectExtend_, __LINE__))
#define REFLECT_EXTEND_IMPL(Cls, Body)                                             \
    static void Body(::ClassBuilder<Cls>& c);                                      \
    static const bool REFLECT_CONCAT(Body, _done) = [] {                           \
        ::ClassBuilder<Cls> builder(const_cast<::ClassInfo&>(Cls::staticClass())); \
        Body(builder);                                                             \
        return true;                                                               \
    }();                                                                           \
    static void Body([[maybe_unused]] ::ClassBuilder<Cls>& c)
