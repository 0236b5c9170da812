#pragma once

#include <cstddef>

namespace zyn::bench {

// The number of heap allocations (operator new) the whole program has made so far, so that
// a benchmark can report how many one step makes.
long long AllocationCount();

// The most heap (through operator new, in usable bytes) held at once since the last reset,
// so that a benchmark can report the peak memory of one step.
void ResetPeakHeapBytes();
std::size_t PeakHeapBytes();

} // namespace zyn::bench
