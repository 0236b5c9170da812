/*
 * Measures two runtime costs: delivering one call through an EventSourceT to 1, 10 or 100 sinks,
 * and reaching a FrameworkSingleton through a function-local static factory. Each benchmark builds
 * its state before the timed loop, so only the loop body is measured.
 */
#include "engine/runtime/EventSource.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class BenchSink {
public:
    virtual ~BenchSink() = default;
    // The value passes through DoNotOptimize so the compiler cannot drop the call as work with no
    // effect.
    virtual void OnValue(int value) { benchmark::DoNotOptimize(value); }
};

// One delivery to N sinks; divide the time by N for the cost per sink.
void BM_EventSourceSignal(benchmark::State & state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<BenchSink> sinks(count);
    zyn::EventSourceT<BenchSink> source;
    for (BenchSink & sink : sinks) {
        source.AddSink(sink);
    }
    int value = 0;
    for (auto _ : state) {
        source.Signal(&BenchSink::OnValue, ++value);
    }
    // Items count deliveries, not signals: with 100 sinks, 1,000 iterations report 100,000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_EventSourceSignal)->Arg(1)->Arg(10)->Arg(100);

class BenchSingleton : public zyn::FrameworkSingleton {
public:
    static BenchSingleton & Instance()
    {
        static zyn::FrameworkSingletonFactory s_Factory;
        return s_Factory.Obtain<BenchSingleton>();
    }
};

void BM_SingletonInstance(benchmark::State & state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(&BenchSingleton::Instance());
    }
}
BENCHMARK(BM_SingletonInstance);

} // namespace
