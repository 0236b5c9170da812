#include "engine/shell/MouseInput.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// Counts the heap allocations of the whole program, so that a benchmark can report how
// many a delivery makes.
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

namespace {

class MoveListener : public zyn::MouseInputEventSink {
public:
    void OnMouseMove(zyn::MouseInput &, const zyn::MouseHitTestInfo & info) override
    {
        benchmark::DoNotOptimize(info.GetMousePosition().x);
    }
    void OnMouseHitTest(zyn::MouseInput &, zyn::MouseHitTestInfo * info) override { benchmark::DoNotOptimize(info); }
};

// A screen's relay on the public source, a panel's relay on the screen's, a control's on
// the panel's; the listeners are spread evenly over the three relays.
void BM_MouseMoveThroughRelays(benchmark::State & state)
{
    const auto count = static_cast<size_t>(state.range(0));
    zyn::MouseInput mouse;
    zyn::MouseInputEventRelay relays[3];
    mouse.GetEventSource().AddSink(relays[0]);
    relays[0].AddSink(relays[1]);
    relays[1].AddSink(relays[2]);
    std::vector<MoveListener> listeners(count);
    for (size_t i = 0; i < count; ++i) {
        relays[i % 3].AddSink(listeners[i]);
    }
    const bool none[3] = {};
    mouse.FireMouseEnter(zyn::PointT<int>(0, 0), none);

    int x = 0;
    const long long before = g_Allocations;
    for (auto _ : state) {
        mouse.FireMouseMove(zyn::PointT<int>(++x & 1023, 300));
    }
    const long long allocations = g_Allocations - before;
    state.counters["allocs_per_event"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMoveThroughRelays)->Arg(50)->Arg(200)->Arg(1000);

} // namespace
