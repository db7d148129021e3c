#pragma once
// The C stack of the running thread, for code whose nesting a script decides
// (evaluation, parsing, compiling). `checkStack` raises "Stack overflow"
// (hscript::Error at the given line) once the stack is within a safety
// margin of its end: the bound is measured, so it holds whatever the frame
// sizes of the build (sanitizers, debug).
#include <cstdint>

namespace hscript {

// The lowest stack address script-driven code may reach on this thread; 0
// until measureStack ran on it.
extern thread_local constinit uintptr_t stackFloor;

// Sets stackFloor from this thread's stack bounds (once per thread).
void measureStack();
[[noreturn]] void stackOverflow(int line);

inline bool stackExhausted() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < stackFloor; }

inline void checkStack(int line) {
    if (stackExhausted()) [[unlikely]]
        stackOverflow(line);
}

}  // namespace hscript
