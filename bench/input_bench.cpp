/*
 * Measures one mouse move passing through a chain of three event relays to a variable number of
 * listeners. It also counts heap allocations per event by reading a global allocation counter
 * before and after the timed loop. MoveListener reads the data of each event it gets, so its calls
 * cannot be optimised away.
 */
#include "engine/shell/MouseInput.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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
    // This forms the chain: the source feeds relay 0, relay 0 feeds relay 1, and relay 1 feeds
    // relay 2.
    mouse.GetEventSource().AddSink(relays[0]);
    relays[0].AddSink(relays[1]);
    relays[1].AddSink(relays[2]);
    std::vector<MoveListener> listeners(count);
    for (size_t i = 0; i < count; ++i) {
        // Listeners go round-robin, so 50 listeners split 17, 17 and 16.
        relays[i % 3].AddSink(listeners[i]);
    }
    const bool none[3] = {};
    // The cursor enters once, with no buttons held, before the timed moves.
    mouse.FireMouseEnter(zyn::PointT<int>(0, 0), none);

    int x = 0;
    const long long before = zyn::bench::AllocationCount();
    for (auto _ : state) {
        // x cycles through 1 to 1023 and back to 0, so every event carries a new position.
        mouse.FireMouseMove(zyn::PointT<int>(++x & 1023, 300));
    }
    const long long allocations = zyn::bench::AllocationCount() - before;
    // Allocations are averaged over the events, so a path that never allocates reports 0.
    state.counters["allocs_per_event"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMoveThroughRelays)->Arg(50)->Arg(200)->Arg(1000);

} // namespace
