/*
 * Replaces the global operator new and the plain and sized operator delete so that each allocation
 * through them is counted and its usable size kept in a running live total with a high-water mark.
 * The zyn::bench functions only read or reset these atomics. ResetPeakHeapBytes lowers the mark to
 * the current live total, so a later PeakHeapBytes covers only what came after the reset.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_Allocations {0};
std::atomic<std::size_t> g_LiveBytes {0};
std::atomic<std::size_t> g_PeakBytes {0};

void Forget(void * memory)
{
    if (memory) {
        // Subtracts the same malloc_usable_size that operator new added, so the live total stays
        // balanced.
        g_LiveBytes -= malloc_usable_size(memory);
    }
    std::free(memory);
}

} // namespace

// The replacements pair malloc with free; seen inlined, the compiler would take every
// delete in this file for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void * operator new(std::size_t size)
{
    ++g_Allocations;
    // A zero-byte request still gets a real block.
    if (void * memory = std::malloc(size ? size : 1)) {
        const std::size_t live = g_LiveBytes += malloc_usable_size(memory);
        std::size_t peak = g_PeakBytes;
        // A failed exchange reloads peak, so among concurrent allocators the largest live total
        // wins.
        while (live > peak && !g_PeakBytes.compare_exchange_weak(peak, live)) {
        }
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void * memory) noexcept
{
    Forget(memory);
}

void operator delete(void * memory, std::size_t) noexcept
{
    Forget(memory);
}

namespace zyn::bench {

long long AllocationCount()
{
    return g_Allocations;
}

void ResetPeakHeapBytes()
{
    g_PeakBytes = g_LiveBytes.load();
}

std::size_t PeakHeapBytes()
{
    return g_PeakBytes;
}

} // namespace zyn::bench
