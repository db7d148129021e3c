#include "hscript/Stack.h"

#include "hscript/Error.h"

#include <pthread.h>

#include <algorithm>

namespace hscript {

namespace {
// Kept free at the end of the stack for what runs between two checks (one
// node's evaluation, the engine calls it makes) and for raising the error.
constexpr uintptr_t kMaxMargin = uintptr_t{1} << 20;
// Assumed below the first check when the thread's bounds cannot be read.
constexpr uintptr_t kUnknownSize = uintptr_t{512} << 10;
}  // namespace

thread_local constinit uintptr_t stackFloor = 0;

void measureStack() {
    if (stackFloor) return;
    auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    uintptr_t low = 0, size = 0;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* addr = nullptr;
        size_t n = 0;
        if (pthread_attr_getstack(&attr, &addr, &n) == 0) {
            low = reinterpret_cast<uintptr_t>(addr);
            size = n;
        }
        pthread_attr_destroy(&attr);
    }
    if (low == 0 || here <= low || here - low > size) {
        size = std::min(kUnknownSize, here);
        low = here - size;
    }
    stackFloor = low + std::min(kMaxMargin, size / 4);
}

void stackOverflow(int line) { throw Error(line, "Stack overflow"); }

}  // namespace hscript
