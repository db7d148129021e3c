#pragma once
// Base of every reference-counted engine and game object, and the intrusive
// pointer that holds it.
//
// Lifetime rules (the whole code base relies on them):
//  - Objects live on the heap and are made with make<T>(...). A new object
//    starts with one reference, which make<T> adopts, so a Ref<T>(this) taken
//    inside a constructor never deletes the object under construction.
//  - An object lives while any Ref reaches it. destroy() (on the classes that
//    have it) only releases what the object owns; the object stays readable.
//  - Back links to an owner (a child pointing at its parent, an animation
//    controller at its sprite) are plain pointers, so owners and children do not
//    keep each other alive.
//  - Deletion is iterative: a chain of objects that each hold the next
//    (linked notes, say) is freed without deep recursion.
//  - Counts are not atomic: objects belong to the game thread only.
//  - Small objects come from pools of equal-sized blocks, one run of memory
//    per size at a time, so objects made together (a sprite's points,
//    animations) sit together and are walked without a cache miss each. Runs
//    whose objects are all gone serve any size, and their pages go back to
//    the system.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class ClassInfo;
class Dynamic;

// The two kinds of by-name write: a plain field write stores the value only; a
// property write runs the member's setter when it has one.
enum class Access : uint8_t { Field, Property };

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    void retain() const noexcept { ++refCount_; }
    void release() const noexcept {
        if (--refCount_ == 0) deleteLater(this);
    }
    int32_t refCount() const noexcept { return refCount_; }

    // Reflection. Every class with by-name members overrides getClass (the
    // REFLECT_CLASS_DECL macro does it).
    static const ClassInfo& staticClass();
    virtual const ClassInfo* getClass() const { return &staticClass(); }

    // By-name access through the class tables. Reading an unknown name gives
    // null; writing one raises "Invalid field:<name>".
    virtual Dynamic getField(std::string_view name);
    virtual void setField(std::string_view name, const Dynamic& value, Access access = Access::Property);
    virtual bool hasField(std::string_view name);
    // Instance field names: the class's own in declaration order, then its bases'.
    virtual std::vector<std::string> fieldNames();
    // The standard text form (trace lines, string concatenation).
    virtual std::string toString();

    // Instance-of test that counts subclasses.
    bool isOf(const ClassInfo& cls) const;

private:
    static void deleteLater(const Object* obj) noexcept;
    mutable int32_t refCount_ = 1;
    template <class T>
    friend class Ref;
};

template <class T>
class Ref {
public:
    using element_type = T;

    constexpr Ref() noexcept = default;
    constexpr Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) noexcept : p_(o.p_) {
        if (p_) p_->retain();
    }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : p_(o.get()) {
        if (p_) p_->retain();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(const Ref& o) noexcept {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        Ref().swap(*this);
        return *this;
    }

    // Takes over a reference that is already counted (used by make).
    static Ref adopt(T* p) noexcept {
        Ref r;
        r.p_ = p;
        return r;
    }
    T* detach() noexcept {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    template <class U>
    bool operator==(const Ref<U>& o) const noexcept {
        return static_cast<const void*>(p_) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }
    bool operator==(const T* o) const noexcept { return p_ == o; }

private:
    T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> make(A&&... args) {
    return Ref<T>::adopt(new T(std::forward<A>(args)...));
}

// Checked down-cast: null when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) noexcept {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

struct RefHash {
    template <class T>
    size_t operator()(const Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.get());
    }
};

// Declares the reflection hooks of a class; use inside the class body.
#define REFLECT_CLASS_DECL(Name)             \
public:                                      \
    static const ::ClassInfo& staticClass(); \
    const ::ClassInfo* getClass() const override { return &staticClass(); }
