#pragma once
// Callables held in Dynamic values: C++ lambdas, bound methods, script closures.
#include "core/Dynamic.h"

#include <functional>
#include <string>

class Member;

class Function : public Object {
    REFLECT_CLASS_DECL(Function)
public:
    using Fn = std::function<Dynamic(const Args&)>;
    explicit Function(Fn fn, std::string name = "") : fn_(std::move(fn)), name_(std::move(name)) {}
    virtual Dynamic invoke(const Args& args) { return fn_ ? fn_(args) : Dynamic(); }
    // Two callables are equal when they are the same object, or the same method
    // bound to the same object (listener removal relies on it).
    virtual bool equals(const Function& other) const { return this == &other; }
    virtual size_t hashCode() const { return std::hash<const void*>()(this); }
    const std::string& name() const { return name_; }
    std::string toString() override { return "<function>"; }

protected:
    Function() = default;
    Fn fn_;
    std::string name_;
};

// A method of an object read by name.
class BoundMethod final : public Function {
public:
    BoundMethod(Ref<Object> target, const Member* member) : target_(std::move(target)), member_(member) {}
    Dynamic invoke(const Args& args) override;
    bool equals(const Function& other) const override;
    size_t hashCode() const override;
    Object* target() const { return target_.get(); }
    const Member* member() const { return member_; }

private:
    Ref<Object> target_;
    const Member* member_;
};
