#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The process's heap. Builds with mimalloc link it ahead of the C library, so
// it serves malloc and new for the whole process, libraries included: blocks
// of a size sit together in pages of their own, each thread allocates from
// its own pages, and emptied pages go back to the system. Sanitizer builds
// keep the C library's heap, which the sanitizer replaces.
namespace heap {

// Bytes in the blocks the calling thread's heap has handed out (with the C
// library's heap: every thread's).
size_t inUse();

// Hands the heap's free memory back to the system (the tree chunks kept for
// reuse too).
void releaseFree();

// Frees a buffer of at least kFreeLaterBytes on a background thread, a smaller
// one at once: the pages of a large block going back to the system take about
// a millisecond for each 16 MB, too long for a frame that drops several.
constexpr size_t kFreeLaterBytes = size_t{1} << 20;
void freeLater(std::vector<uint8_t>&& bytes);
// Waits until the buffers handed to freeLater so far are freed.
void waitFreed();
// How many of them are not freed yet.
size_t pendingFrees();

}  // namespace heap
