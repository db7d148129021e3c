#include "core/Heap.h"

#include "core/TreeArena.h"

#if JIVVIN_MIMALLOC
#include <mimalloc.h>
#else
#include <malloc.h>
#endif

namespace heap {

#if JIVVIN_MIMALLOC
namespace {
// Pages a thread empties go back to the system at once. mimalloc's default
// delays that, and a page whose segment sees no later work keeps its memory:
// the objects a song made and freed stayed resident after it, and the heap's
// collect does not purge them.
const bool kDecommitAtOnce = [] {
    mi_option_set(mi_option_decommit_delay, 0);
    return true;
}();
}  // namespace
#endif

size_t inUse() {
#if JIVVIN_MIMALLOC
    size_t bytes = 0;
    mi_heap_visit_blocks(
        mi_heap_get_default(), false,
        [](const mi_heap_t*, const mi_heap_area_t* area, void*, size_t, void* sum) {
            *static_cast<size_t*>(sum) += area->used * area->block_size;
            return true;
        },
        &bytes);
    return bytes;
#else
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

void releaseFree() {
    TreeArena::releaseKept();
#if JIVVIN_MIMALLOC
    mi_collect(true);
#else
    malloc_trim(0);
#endif
}

}  // namespace heap
