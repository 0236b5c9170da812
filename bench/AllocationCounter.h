#pragma once

namespace zyn::bench {

// The number of heap allocations (operator new) the whole program has made so far, so that
// a benchmark can report how many one step makes.
long long AllocationCount();

} // namespace zyn::bench
