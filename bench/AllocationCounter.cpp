#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_Allocations {0};

} // namespace

// The replacements pair malloc with free; seen inlined, the compiler would take every
// delete in this file for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void * operator new(std::size_t size)
{
    ++g_Allocations;
    if (void * memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void * memory) noexcept
{
    std::free(memory);
}

void operator delete(void * memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace zyn::bench {

long long AllocationCount()
{
    return g_Allocations;
}

} // namespace zyn::bench
