// The heap's free memory goes back to the system on heap::releaseFree(),
// whichever thread made the blocks and whichever freed them: the resident set
// returns to what it was, as after a song whose pictures and sounds were
// decoded on worker threads and whose notes were made on the game thread.
#include "core/Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Anonymous resident memory of this process, in MB.
double rssAnonMb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("RssAnon:", 0) == 0) return std::atof(line.c_str() + 8) / 1024;
    return 0;
}

using Blocks = std::vector<std::unique_ptr<char[]>>;

// `mb` MB in blocks of `size` bytes, every page written.
void fill(Blocks& out, size_t size, double mb) {
    for (size_t made = 0; made < mb * 1024 * 1024; made += size) {
        out.emplace_back(new char[size]);
        std::memset(out.back().get(), 1, size);
    }
}

struct Case {
    const char* what;
    size_t size;     // bytes per block
    int threads;     // 0: made on this thread
    bool freeThere;  // freed by the threads that made them (before they end)
};

TEST(Heap, FreedMemoryGoesBackOnRelease) {
#if !JIVVIN_MIMALLOC
    GTEST_SKIP() << "the sanitizer's heap keeps freed memory in quarantine";
#endif
    const Case cases[] = {
        {"notes on this thread", 400, 0, false},
        {"pictures decoded on workers, freed here", 300 * 1024, 2, false},
        {"small blocks made on workers, freed here", 2000, 2, false},
        {"workers' blocks freed on the workers", 2000, 3, true},
        {"large pixel buffers made on workers", 6 * 1024 * 1024, 2, false},
    };
    constexpr double kMb = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heap::releaseFree();
        const double before = rssAnonMb();
        std::vector<Blocks> made(c.threads > 0 ? c.threads : 1);
        if (c.threads == 0) {
            fill(made[0], c.size, kMb);
        } else {
            std::vector<std::thread> workers;
            for (Blocks& mine : made)
                workers.emplace_back([&mine, &c, n = c.threads] {
                    fill(mine, c.size, kMb / n);
                    if (c.freeThere) mine.clear();
                });
            for (std::thread& t : workers) t.join();
        }
        if (!c.freeThere) {
            EXPECT_GT(rssAnonMb(), before + kMb * 0.8);
        }
        made.clear();
        heap::releaseFree();
        EXPECT_LT(rssAnonMb(), before + 6) << "before " << before << " MB";
    }
}

// Large buffers handed to freeLater are freed on the freeing thread and their
// memory goes back as if freed here; small ones are freed at once.
TEST(Heap, BuffersFreedLaterGoBack) {
#if !JIVVIN_MIMALLOC
    GTEST_SKIP() << "the sanitizer's heap keeps freed memory in quarantine";
#endif
    const Case cases[] = {
        {"pixel buffers made here", 2 * 1024 * 1024, 0, false},
        {"large pixel buffers made on workers", 6 * 1024 * 1024, 2, false},
    };
    constexpr double kMb = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heap::waitFreed();
        heap::releaseFree();
        const double before = rssAnonMb();
        std::vector<std::vector<uint8_t>> buffers(static_cast<size_t>(kMb * 1024 * 1024 / c.size));
        auto fillSome = [&buffers, &c](size_t from, size_t step) {
            for (size_t i = from; i < buffers.size(); i += step) buffers[i].assign(c.size, 1);
        };
        if (c.threads == 0) {
            fillSome(0, 1);
        } else {
            std::vector<std::thread> workers;
            for (int t = 0; t < c.threads; ++t) workers.emplace_back(fillSome, t, c.threads);
            for (std::thread& t : workers) t.join();
        }
        EXPECT_GT(rssAnonMb(), before + kMb * 0.8);
        for (auto& b : buffers) {
            heap::freeLater(std::move(b));
            EXPECT_TRUE(b.empty());
        }
        heap::waitFreed();
        EXPECT_EQ(heap::pendingFrees(), 0u);
        heap::releaseFree();
        EXPECT_LT(rssAnonMb(), before + 6) << "before " << before << " MB";
    }
    std::vector<uint8_t> small(heap::kFreeLaterBytes - 1, 1);
    heap::freeLater(std::move(small));
    EXPECT_EQ(heap::pendingFrees(), 0u);
    EXPECT_EQ(small.capacity(), 0u);
}

}  // namespace
