#pragma once
// Blocks for the small values one parse builds at once (lists, their element
// buffers, records and texts). While a TreeArena is alive on a thread, those
// blocks are cut one after the other from large chunks instead of one heap
// allocation each: fewer bytes, fewer calls, and neighbours in the tree are
// neighbours in memory.
//
// Ownership does not change: each value is still freed on its own, whenever
// its last reference goes. A chunk is emptied when the last block cut from it
// is freed, so a part of a tree that outlives the rest keeps only its own
// chunks. The last few emptied chunks keep their pages for the next arena (a
// tree freed and built again, as at a reload, faults no fresh pages); the
// others, and those on releaseKept(), go back to the system. Freed blocks are not reused; what a value allocates
// later (a list that grows, say) comes from the heap as usual.
//
// Chunks are slots of one address range reserved at the first use; when it
// cannot be reserved or is full, blocks come from the heap. Telling a chunk's
// block from a heap block is a range test, so release() takes either.
#include <cstddef>
#include <new>
#include <type_traits>

class TreeArena {
public:
    // Blocks larger than this always come from the heap.
    static constexpr size_t kMaxBlock = 64 * 1024;
    // Blocks cut from a chunk are aligned to this.
    static constexpr size_t kAlign = 8;

    // Cuts the values allocated on this thread from now on; nests.
    TreeArena() noexcept;
    ~TreeArena();
    TreeArena(const TreeArena&) = delete;
    TreeArena& operator=(const TreeArena&) = delete;

    // From the thread's arena when one is alive, else from the heap.
    static void* allocate(size_t bytes);
    // Frees a block from allocate(), wherever it came from.
    static void release(void* p) noexcept;
    // True when p was cut from a chunk.
    static bool inChunk(const void* p) noexcept;
    // Chunks that blocks are cut from or still live in (all threads).
    static size_t liveChunks() noexcept;
    // Emptied chunks kept with their pages, and handing them back.
    static size_t keptChunks() noexcept;
    static void releaseKept() noexcept;

    // A chunk's header (the allocator's own).
    struct Chunk;

private:
    void dropChunk() noexcept;
    bool nextChunk() noexcept;

    TreeArena* outer_;
    Chunk* chunk_ = nullptr;
    char* next_ = nullptr;
    char* limit_ = nullptr;
    bool exhausted_ = false;
};

// Standard allocator over TreeArena, for the containers inside tree values.
template <class T>
struct TreeAllocator {
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    TreeAllocator() noexcept = default;
    template <class U>
    TreeAllocator(const TreeAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= TreeArena::kAlign);
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(TreeArena::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { TreeArena::release(p); }

    template <class U>
    bool operator==(const TreeAllocator<U>&) const noexcept {
        return true;
    }
};

// Class-level allocation through TreeArena; use inside a class body.
#define TREE_ARENA_ALLOCATED                                                         \
    static void* operator new(size_t bytes) { return ::TreeArena::allocate(bytes); } \
    static void operator delete(void* p) noexcept { ::TreeArena::release(p); }
