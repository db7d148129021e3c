#include "core/Memory.h"

#include <cstdlib>  // defines __GLIBC__ under glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Present only when mimalloc is linked in.
extern "C" void mi_collect(bool force) __attribute__((weak));

namespace core {

void giveFreedMemoryBack() {
    if (mi_collect) {
        mi_collect(true);
        return;
    }
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace core
