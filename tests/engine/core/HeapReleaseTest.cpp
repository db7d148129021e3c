#include "core/Heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_TEST_ASAN 1
#endif

namespace {

// Resident bytes of this process.
size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

}  // namespace

TEST(HeapReleaseFree, FreedBlocksInsideTheHeapLeaveTheResidentSet) {
#ifdef HEAP_TEST_ASAN
    GTEST_SKIP() << "the sanitizer's allocator keeps its own";
#endif
    // Blocks each followed by a small one that stays, so the freed memory is
    // not one stretch at the heap's end: it stays resident until handed back.
    constexpr size_t kBlock = 96 * 1024;
    constexpr int kBlocks = 256;  // 24 MB
    std::vector<void*> blocks, pins;
    for (int i = 0; i < kBlocks; ++i) {
        void* b = std::malloc(kBlock);
        ASSERT_NE(b, nullptr);
        std::memset(b, 1, kBlock);
        blocks.push_back(b);
        pins.push_back(std::malloc(64));
    }
    for (void* b : blocks) std::free(b);
    size_t freed = residentBytes();
    heap::releaseFree();
    size_t after = residentBytes();
    EXPECT_LT(after + 16 * 1024 * 1024, freed) << "resident " << freed << " before, " << after << " after";
    for (void* p : pins) std::free(p);
}
