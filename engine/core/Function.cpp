/*
 * Binds a reflected member to an object it keeps alive, and wraps C++ callables as Dynamic values.
 */
#include "core/Function.h"

#include "core/ClassInfo.h"
#include "core/Reflect.h"

REFLECT_CLASS(Function, Object, "Function") {}

Dynamic BoundMethod::invoke(const Args& args) { return member_->call(*target_, args); }

bool BoundMethod::equals(const Function& other) const {
    auto* b = dynamic_cast<const BoundMethod*>(&other);
    return b && b->target_ == target_ && b->member_ == member_;
}

// Hashes the same two pointers equals compares, so separately made but equal bindings hash alike.
size_t BoundMethod::hashCode() const {
    return std::hash<const void*>()(target_.get()) ^ (std::hash<const void*>()(member_) << 1);
}

Dynamic makeFunction(std::function<Dynamic(const Args&)> fn, std::string name) {
    return Dynamic(make<Function>(std::move(fn), std::move(name)));
}
