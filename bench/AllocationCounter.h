#pragma once

namespace zyn::bench {

// The number of heap allocations the whole benchmark program has made so far (every
// operator new of the program is counted), so that a benchmark can report how many its
// measured operation makes.
long long AllocationCount();

} // namespace zyn::bench
