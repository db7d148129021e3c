#include "core/Object.h"

#include "core/ClassInfo.h"
#include "core/Dynamic.h"
#include "core/Function.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <typeinfo>

#include <sys/mman.h>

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

// Blocks of up to kMaxPooled bytes in steps of kGranule, cut from runs of kRun
// bytes aligned to kRun, one size per run, so a block finds its run's header
// by masking its address. Each thread takes runs for itself: a size allocates
// from its current run (freed blocks first, then fresh ones in address order)
// and moves on to one of its runs with free blocks, then to an empty run of
// any size. A run whose blocks are all freed waits with the empty runs; past
// kReady of them its pages go back to the system.
//
// A block freed on a thread other than its run's owner joins that thread's own
// list for its size and still counts as live in the run, so the run is never
// counted empty while such blocks wait.
//
// Sanitizer builds use the heap, so every object keeps its own guarded block.
constexpr size_t kGranule = 16, kMaxPooled = 1024, kSizes = kMaxPooled / kGranule;
constexpr size_t kRun = size_t(64) << 10, kChunk = size_t(4) << 20, kHuge = size_t(2) << 20, kReady = 8;

struct FreeBlock {
    FreeBlock* next;
};

enum class RunState : uint8_t { Current, Partial, Full };

struct alignas(64) Run {
    FreeBlock* free;   // freed blocks, reused first
    char* bump;        // blocks never handed out start here
    char* end;
    Run* prev;         // the owner's list of runs with free blocks for this size;
    Run* next;         // `next` also links the store's ready runs
    uint32_t live;     // blocks out, counting those freed on other threads
    uint32_t owner;    // thread id
    uint16_t sizeIndex;
    RunState state;

    char* first() { return reinterpret_cast<char*>(this) + sizeof(Run); }
};
static_assert(sizeof(Run) == 64 && kRun % alignof(Run) == 0);

// Zero-initialised and trivially destructible: objects freed by statics after
// the thread's storage has gone still find it.
struct Pools {
    Run* current[kSizes];
    Run* partial[kSizes];
    FreeBlock* foreign[kSizes];
    uint32_t id;
};

thread_local Pools tPools;

// Runs shared by every thread: empty runs ready for use, runs whose pages went
// back, and the rest of the last chunk.
struct Store {
    std::mutex lock;
    Run* ready = nullptr;
    size_t readyCount = 0;
    std::vector<Run*> returned;
    char* chunkNext = nullptr;
    char* chunkEnd = nullptr;
    uint32_t lastId = 0;
    size_t made = 0, handedBack = 0;
};

Store& store() {
    static Store* s = new Store();  // never freed, as objects outlive statics
    return *s;
}

size_t sizeIndex(size_t bytes) { return (std::max<size_t>(bytes, 1) + kGranule - 1) / kGranule - 1; }

Run* runOf(void* block) { return reinterpret_cast<Run*>(reinterpret_cast<uintptr_t>(block) & ~(kRun - 1)); }

// A chunk of kChunk bytes aligned to kHuge, from a mapping trimmed at both
// ends. Its pages may be huge ones: a walk over many objects then misses
// the address cache far less often.
bool mapChunk(Store& s) {
    void* m = mmap(nullptr, kChunk + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return false;
    auto base = reinterpret_cast<uintptr_t>(m), aligned = (base + kHuge - 1) & ~(kHuge - 1);
    if (aligned > base) munmap(m, aligned - base);
    if (size_t tail = base + kHuge - aligned) munmap(reinterpret_cast<void*>(aligned + kChunk), tail);
    madvise(reinterpret_cast<void*>(aligned), kChunk, MADV_HUGEPAGE);
    s.chunkNext = reinterpret_cast<char*>(aligned);
    s.chunkEnd = s.chunkNext + kChunk;
    return true;
}

Run* acquireRun(Pools& p, size_t i) {
    Store& s = store();
    Run* r = nullptr;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (!p.id) p.id = ++s.lastId;
        if (s.ready) {
            r = s.ready;
            s.ready = r->next;
            --s.readyCount;
        } else if (!s.returned.empty()) {
            r = s.returned.back();
            s.returned.pop_back();
        } else {
            if (s.chunkNext == s.chunkEnd && !mapChunk(s)) throw std::bad_alloc();
            r = reinterpret_cast<Run*>(s.chunkNext);
            s.chunkNext += kRun;
            ++s.made;
        }
    }
    size_t size = (i + 1) * kGranule;
    r->free = nullptr;
    r->bump = r->first();
    r->end = r->bump + (kRun - sizeof(Run)) / size * size;
    r->prev = r->next = nullptr;
    r->live = 0;
    r->owner = p.id;
    r->sizeIndex = static_cast<uint16_t>(i);
    r->state = RunState::Current;
    return r;
}

void releaseRun(Run* r) noexcept {
    Store& s = store();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.readyCount < kReady) {
            r->next = s.ready;
            s.ready = r;
            ++s.readyCount;
            return;
        }
    }
    madvise(r, kRun, MADV_DONTNEED);
    std::lock_guard<std::mutex> hold(s.lock);
    try {
        s.returned.push_back(r);
        ++s.handedBack;
    } catch (...) {
        // No room to note it: the run stays out of use.
    }
}

void linkPartial(Pools& p, Run* r) {
    Run*& head = p.partial[r->sizeIndex];
    r->prev = nullptr;
    r->next = head;
    if (head) head->prev = r;
    head = r;
    r->state = RunState::Partial;
}

void unlinkPartial(Pools& p, Run* r) {
    if (r->prev) r->prev->next = r->next;
    else p.partial[r->sizeIndex] = r->next;
    if (r->next) r->next->prev = r->prev;
    r->prev = r->next = nullptr;
}

inline void* takeBlock(Run* r, size_t i) {
    ++r->live;
    if (FreeBlock* b = r->free) {
        r->free = b->next;
        return b;
    }
    void* out = r->bump;
    r->bump += (i + 1) * kGranule;
    return out;
}

[[gnu::noinline]] void* allocSlow(Pools& p, size_t i) {
    if (FreeBlock* b = p.foreign[i]) {
        p.foreign[i] = b->next;
        return b;
    }
    if (Run* old = p.current[i]) old->state = RunState::Full;
    Run* r = p.partial[i];
    if (r) unlinkPartial(p, r);
    else r = acquireRun(p, i);
    r->state = RunState::Current;
    p.current[i] = r;
    return takeBlock(r, i);
}

// A run just went empty, or a full run got a free block.
[[gnu::noinline]] void freedSlow(Pools& p, Run* r) noexcept {
    if (r->live) {
        linkPartial(p, r);
        return;
    }
    if (r->state == RunState::Current) {  // start over, keeping it
        r->free = nullptr;
        r->bump = r->first();
        return;
    }
    if (r->state == RunState::Partial) unlinkPartial(p, r);
    releaseRun(r);
}

}  // namespace

void* Object::operator new(size_t bytes) {
    if (!JIVVIN_OBJECT_POOLS || bytes > kMaxPooled) return ::operator new(bytes);
    size_t i = sizeIndex(bytes);
    Pools& p = tPools;
    if (Run* r = p.current[i]; r && (r->free || r->bump != r->end)) return takeBlock(r, i);
    return allocSlow(p, i);
}

void Object::operator delete(void* ptr, size_t bytes) noexcept {
    if (!ptr) return;
    if (!JIVVIN_OBJECT_POOLS || bytes > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    Pools& p = tPools;
    Run* r = runOf(ptr);
    auto* b = static_cast<FreeBlock*>(ptr);
    if (r->owner != p.id) {
        b->next = p.foreign[r->sizeIndex];
        p.foreign[r->sizeIndex] = b;
        return;
    }
    b->next = r->free;
    r->free = b;
    if (--r->live == 0 || r->state == RunState::Full) freedSlow(p, r);
}

Object::PoolStats Object::poolStats() {
    PoolStats out;
    out.pooled = JIVVIN_OBJECT_POOLS;
    out.runBytes = kRun;
    out.keptReady = kReady;
    Store& s = store();
    std::lock_guard<std::mutex> hold(s.lock);
    out.runsMade = s.made;
    out.runsEmpty = s.readyCount + s.returned.size();
    out.runsHandedBack = s.handedBack;
    return out;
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
