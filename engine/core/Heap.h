#pragma once

#include <cstddef>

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

}  // namespace heap
