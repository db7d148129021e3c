#include "core/TreeArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>

namespace {

constexpr size_t kSlot = size_t(2) << 20;  // bytes per chunk
constexpr uint32_t kSlots = 16384;         // 32 GiB of address space, reserved, not committed
constexpr uint32_t kNoSlot = ~uint32_t(0);

// The reserved range; set once, never unmapped. Zero until the first arena.
std::atomic<uintptr_t> gBase{0};
std::atomic<uintptr_t> gEnd{0};

// Guards the slot bookkeeping (chunks come and go on whatever thread frees
// their last block).
std::mutex gSlotsMutex;
bool gReserveTried = false;
uint32_t gNextSlot = 0;        // slots below this have been handed out at least once
uint32_t gFreeSlot = kNoSlot;  // head of the given-back slots
// Emptied chunks kept with their pages for the next arena, newest first (a
// tree freed and parsed again reuses them instead of faulting fresh pages).
constexpr uint32_t kKeptChunks = 16;
uint32_t gKept[kKeptChunks];
uint32_t gKeptCount = 0;
// Kept apart from the slots, whose pages stay untouched until they are used.
uint32_t gNextFree[kSlots];
std::atomic<size_t> gLiveChunks{0};

thread_local TreeArena* tActive = nullptr;

}  // namespace

// Sits at the start of its slot; the blocks follow it.
struct TreeArena::Chunk {
    size_t live;    // blocks not yet freed, plus one while an arena cuts from it
    size_t mapped;  // bytes from the chunk's start whose pages are mapped
};

namespace {

constexpr size_t kHeader = (sizeof(TreeArena::Chunk) + 15) / 16 * 16;
constexpr size_t kFirstWindow = size_t(16) << 10;
constexpr size_t kWindow = size_t(256) << 10;
static_assert(TreeArena::kMaxBlock <= kWindow && kSlot % kWindow == 0);

void mapWindow(char* p, size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
    madvise(p, bytes, MADV_POPULATE_WRITE);  // where it is not known, pages fault in as used
#else
    (void)p;
    (void)bytes;
#endif
}

bool reserveLocked() {
    if (gReserveTried) return gBase.load(std::memory_order_relaxed) != 0;
    gReserveTried = true;
    size_t bytes = kSlot * kSlots;
    void* p = mmap(nullptr, bytes + kSlot, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    uintptr_t start = reinterpret_cast<uintptr_t>(p);
    uintptr_t base = (start + kSlot - 1) / kSlot * kSlot;
    // Give back the unaligned ends.
    if (base > start) munmap(p, base - start);
    munmap(reinterpret_cast<void*>(base + bytes), start + kSlot - base);
    gEnd.store(base + bytes, std::memory_order_relaxed);
    gBase.store(base, std::memory_order_release);
    return true;
}

TreeArena::Chunk* slotChunk(uint32_t slot) {
    return reinterpret_cast<TreeArena::Chunk*>(gBase.load(std::memory_order_relaxed) + size_t(slot) * kSlot);
}

// A kept chunk (its mapped bytes as left), else a fresh one (mapped zero), or
// null when none can be had.
TreeArena::Chunk* takeChunk() noexcept {
    std::lock_guard lock(gSlotsMutex);
    if (gKeptCount) {
        gLiveChunks.fetch_add(1, std::memory_order_relaxed);
        return slotChunk(gKept[--gKeptCount]);
    }
    uint32_t slot = gFreeSlot;
    if (slot != kNoSlot) {
        gFreeSlot = gNextFree[slot];
    } else {
        if (!reserveLocked() || gNextSlot == kSlots) return nullptr;
        if (mprotect(slotChunk(gNextSlot), kSlot, PROT_READ | PROT_WRITE) != 0) return nullptr;
        slot = gNextSlot++;
    }
    gLiveChunks.fetch_add(1, std::memory_order_relaxed);
    return slotChunk(slot);
}

uint32_t slotOf(const void* p) {
    return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(p) - gBase.load(std::memory_order_relaxed)) / kSlot);
}

void freeSlotLocked(uint32_t slot) noexcept {
    madvise(slotChunk(slot), kSlot, MADV_DONTNEED);
    gNextFree[slot] = gFreeSlot;
    gFreeSlot = slot;
}

// Keeps the emptied chunk for the next arena, or when enough are kept hands
// its pages back to the system and its slot to the next arena.
void giveBack(TreeArena::Chunk* c) noexcept {
    uint32_t slot = slotOf(c);
    std::lock_guard lock(gSlotsMutex);
    gLiveChunks.fetch_sub(1, std::memory_order_relaxed);
    if (gKeptCount < kKeptChunks) gKept[gKeptCount++] = slot;
    else freeSlotLocked(slot);
}

}  // namespace

TreeArena::TreeArena() noexcept : outer_(tActive) { tActive = this; }

TreeArena::~TreeArena() {
    dropChunk();
    tActive = outer_;
}

void TreeArena::dropChunk() noexcept {
    if (chunk_ && --chunk_->live == 0) giveBack(chunk_);
    chunk_ = nullptr;
    next_ = limit_ = nullptr;
}

// Makes room: the next window of the chunk, or a new chunk. Windows are
// mapped in one call each instead of a page fault per page; they double from
// kFirstWindow up to kWindow, so a small tree maps little.
bool TreeArena::nextChunk() noexcept {
    char* start = reinterpret_cast<char*>(chunk_);
    if (chunk_ && limit_ < start + kSlot) {
        size_t window = std::clamp(static_cast<size_t>(limit_ - start), kFirstWindow, kWindow);
        mapWindow(limit_, window);
        limit_ += window;
        chunk_->mapped = static_cast<size_t>(limit_ - start);
        return true;
    }
    dropChunk();
    Chunk* c = exhausted_ ? nullptr : takeChunk();
    if (!c) {
        exhausted_ = true;
        return false;
    }
    start = reinterpret_cast<char*>(c);
    if (c->mapped == 0) {
        mapWindow(start, kFirstWindow);
        c->mapped = kFirstWindow;
    }
    c->live = 1;
    chunk_ = c;
    next_ = start + kHeader;
    limit_ = start + c->mapped;
    return true;
}

void* TreeArena::allocate(size_t bytes) {
    TreeArena* a = tActive;
    if (!a || bytes > kMaxBlock) return ::operator new(bytes);
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (bytes == 0) bytes = kAlign;
    while (static_cast<size_t>(a->limit_ - a->next_) < bytes)
        if (!a->nextChunk()) return ::operator new(bytes);
    void* p = a->next_;
    a->next_ += bytes;
    ++a->chunk_->live;
    return p;
}

bool TreeArena::inChunk(const void* p) noexcept {
    uintptr_t u = reinterpret_cast<uintptr_t>(p);
    return u - gBase.load(std::memory_order_relaxed) <
           gEnd.load(std::memory_order_relaxed) - gBase.load(std::memory_order_relaxed);
}

void TreeArena::release(void* p) noexcept {
    if (!p) return;
    uintptr_t base = gBase.load(std::memory_order_relaxed);
    uintptr_t u = reinterpret_cast<uintptr_t>(p);
    if (base == 0 || u - base >= gEnd.load(std::memory_order_relaxed) - base) {
        ::operator delete(p);
        return;
    }
    auto* c = reinterpret_cast<Chunk*>(base + (u - base) / kSlot * kSlot);
    if (--c->live == 0) giveBack(c);
}

void TreeArena::releaseKept() noexcept {
    std::lock_guard lock(gSlotsMutex);
    while (gKeptCount) freeSlotLocked(gKept[--gKeptCount]);
}

size_t TreeArena::keptChunks() noexcept {
    std::lock_guard lock(gSlotsMutex);
    return gKeptCount;
}

size_t TreeArena::liveChunks() noexcept { return gLiveChunks.load(std::memory_order_relaxed); }
