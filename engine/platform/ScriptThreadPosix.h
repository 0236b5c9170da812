#pragma once

#include <cstdint>

namespace zyn::impl {

// What the script clock and the stack bound ask of the system about threads: their processor
// clocks, the process-wide memory barrier and the end of a thread's stack (see
// PlatformServices::Entries, through which runtime reaches them).
class ScriptThreadPosix {
public:
    static double ThreadSeconds();
    static double CoarseMonotonicSeconds();
    static bool CallingThreadClock(std::intptr_t & clock);
    static double ReadThreadClock(std::intptr_t clock);
    static bool RegisterProcessBarrier();
    static void ProcessBarrier();
    static std::uintptr_t StackEnd();
};

} // namespace zyn::impl
