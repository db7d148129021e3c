#include "core/Object.h"

#include "core/ClassInfo.h"
#include "core/Dynamic.h"
#include "core/Function.h"

#include <algorithm>
#include <new>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__)
#define JIVVIN_OBJECT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JIVVIN_OBJECT_POOLS 0
#endif
#endif
#ifndef JIVVIN_OBJECT_POOLS
#define JIVVIN_OBJECT_POOLS 1
#endif

namespace {

// Blocks of up to kMaxPooled bytes in steps of kGranule, cut from runs of
// kRun bytes, one size per run. Freed blocks wait on their size's list for
// the next object of that size. Each thread has its own lists (a block freed
// on another thread joins that thread's list); runs are never handed back.
// Sanitizer builds use the heap, so every object keeps its own guarded block.
constexpr size_t kGranule = 16, kMaxPooled = 1024, kSizes = kMaxPooled / kGranule, kRun = size_t(64) << 10;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    FreeBlock* free[kSizes] = {};
    char* next[kSizes] = {};
    char* end[kSizes] = {};
};

thread_local Pools tPools;

size_t sizeIndex(size_t bytes) { return (std::max<size_t>(bytes, 1) + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Object::operator new(size_t bytes) {
    if (!JIVVIN_OBJECT_POOLS || bytes > kMaxPooled) return ::operator new(bytes);
    size_t i = sizeIndex(bytes);
    Pools& p = tPools;
    if (FreeBlock* b = p.free[i]) {
        p.free[i] = b->next;
        return b;
    }
    size_t size = (i + 1) * kGranule;
    if (static_cast<size_t>(p.end[i] - p.next[i]) < size) {
        p.next[i] = static_cast<char*>(::operator new(kRun));
        p.end[i] = p.next[i] + kRun / size * size;
    }
    void* out = p.next[i];
    p.next[i] += size;
    return out;
}

void Object::operator delete(void* ptr, size_t bytes) noexcept {
    if (!ptr) return;
    if (!JIVVIN_OBJECT_POOLS || bytes > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    Pools& p = tPools;
    size_t i = sizeIndex(bytes);
    auto* b = static_cast<FreeBlock*>(ptr);
    b->next = p.free[i];
    p.free[i] = b;
}

const ClassInfo& Object::staticClass() {
    static const ClassInfo* info = new ClassInfo("Object", nullptr);
    return *info;
}

void Object::deleteLater(const Object* obj) noexcept {
    // Deleting an object can drop the last reference to others; they queue here
    // and are deleted by the outermost call, so long chains never recurse deeply.
    // The queue is never freed: objects held by statics are released after the
    // thread's own storage has gone.
    static thread_local std::vector<const Object*>* pending = new std::vector<const Object*>();
    static thread_local bool draining = false;
    pending->push_back(obj);
    if (draining) return;
    draining = true;
    while (!pending->empty()) {
        const Object* next = pending->back();
        pending->pop_back();
        delete next;
    }
    draining = false;
}

Dynamic Object::getField(std::string_view name) {
    const Member* m = getClass()->findMember(name);
    if (!m) return Dynamic();
    if (m->kind == Member::Kind::Method) return Dynamic(make<BoundMethod>(Ref<Object>(this), m));
    return m->get(*this);
}

void Object::setField(std::string_view name, const Dynamic& value, Access access) {
    const Member* m = getClass()->findMember(name);
    if (!m) throwInvalidField(name);
    switch (m->kind) {
    case Member::Kind::Field: m->setPlain(*this, value); return;
    case Member::Kind::Property:
        if (access == Access::Property) m->setProperty(*this, value);
        else m->setPlain(*this, value);
        return;
    case Member::Kind::Computed:
        if (!m->setProperty) throwInvalidField(name);
        m->setProperty(*this, value);
        return;
    case Member::Kind::Method: throwInvalidField(name);
    }
}

bool Object::hasField(std::string_view name) { return getClass()->findMember(name) != nullptr; }

std::vector<std::string> Object::fieldNames() { return getClass()->instanceFieldNames(); }

std::string Object::toString() { return getClass()->name(); }

bool Object::isOf(const ClassInfo& cls) const { return getClass()->isSubclassOf(cls); }
