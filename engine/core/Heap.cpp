#include "core/Heap.h"

#include "core/TreeArena.h"

#if JIVVIN_MIMALLOC
#include <mimalloc.h>
#else
#include <malloc.h>
#endif

namespace heap {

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
