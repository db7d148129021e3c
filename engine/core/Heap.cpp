#include "core/Heap.h"

#include "core/TreeArena.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#ifdef __linux__
#include <sys/resource.h>
#endif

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

namespace {

// One thread frees what it is handed, in order; it lives until the process
// ends, freeing what is left first.
class Freer {
public:
    ~Freer() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void add(std::vector<uint8_t>&& bytes) {
        {
            std::lock_guard lock(m_);
            queue_.push_back(std::move(bytes));
            ++pending_;
            if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
        }
        wake_.notify_all();
    }
    void wait() {
        std::unique_lock lock(m_);
        done_.wait(lock, [this] { return pending_ == 0; });
    }
    size_t pending() {
        std::lock_guard lock(m_);
        return pending_;
    }

private:
    void work() {
#ifdef __linux__
        // Behind the game's thread on a busy core.
        setpriority(PRIO_PROCESS, 0, 19);
#endif
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;
            std::vector<uint8_t> bytes = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            std::vector<uint8_t>().swap(bytes);
            lock.lock();
            --pending_;
            done_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<std::vector<uint8_t>> queue_;
    size_t pending_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

Freer& freer() {
    static Freer f;
    return f;
}

}  // namespace

void freeLater(std::vector<uint8_t>&& bytes) {
    if (bytes.capacity() < kFreeLaterBytes) {
        std::vector<uint8_t>().swap(bytes);
        return;
    }
    freer().add(std::move(bytes));
}

void waitFreed() { freer().wait(); }

size_t pendingFrees() { return freer().pending(); }

}  // namespace heap
