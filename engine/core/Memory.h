#pragma once
// Hands memory that the program has freed back to the system. The C
// allocator keeps freed blocks for later use (glibc keeps the heap's free
// pages resident until a trim); this asks it to return them: mimalloc's
// collect when mimalloc is linked in, else glibc's trim. Cheap enough for a
// screen change, not for every frame.
namespace core {

void giveFreedMemoryBack();

}  // namespace core
