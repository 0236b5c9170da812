#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"

#include "AllocationCounter.h"
#include "support/FakeWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace zyn;

constexpr int c_CyclesPerRun = 100;

// An empty screen that ends its loop after a number of cycles and notes when each began.
class CountingScreen : public Screen {
public:
    explicit CountingScreen(GameContext & context) : Screen(context) {}

    void CalcScene() override
    {
        Screen::CalcScene();
        times.push_back(SystemInfo::Instance().GetTime());
        if (--left <= 0) {
            QuitScreenLoop();
        }
    }

    int left = 0;
    std::vector<double> times;
};

struct LoopSetup {
    LoopSetup()
        : window(new test::FakeWindow(VideoMode(800, 600, 32), false)),
          renderer(new impl::RecordingRenderer(*window)),
          context(new GameContext(*renderer)),
          manager(new ScreenManager(*context, nullptr)),
          screen(new CountingScreen(*context))
    {
    }
    ~LoopSetup() { manager->ReleaseScreens(); }

    void Run(int cycles)
    {
        screen->left = cycles;
        screen->times.clear();
        renderer->ClearLogs();
        manager->ShowMainScreen(*screen, true, 0.0);
    }

    RefCounterPtr<test::FakeWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    RefCounterPtr<CountingScreen> screen;
};

// The frame loop's own cost per cycle on an empty main screen: render, messages, calculation
// and presentation through every layer of the screen manager, without the frame-rate limit.
// The recording renderer's call log is part of the cost.
void BM_FrameCycleEmptyScreen(benchmark::State & state)
{
    LoopSetup setup;
    setup.screen->times.reserve(c_CyclesPerRun + 2);
    setup.Run(c_CyclesPerRun);
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        setup.Run(c_CyclesPerRun);
    }
    const double cycles = static_cast<double>(state.iterations()) * c_CyclesPerRun;
    state.counters["allocs_per_cycle"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / cycles);
    state.SetItemsProcessed(static_cast<long long>(cycles));
}
BENCHMARK(BM_FrameCycleEmptyScreen);

// The distribution of cycle intervals with "Renderer/LimitFrameRate" off (0) and on (1): the
// limit stretches short cycles towards 1/60 s, every second one (the stored time is the one
// before the sleep).
void BM_FrameTimeDistribution(benchmark::State & state)
{
    LoopSetup setup;
    setup.context->SetLimitFrameRate(state.range(0) != 0);
    std::vector<double> intervals;
    for (auto _ : state) {
        setup.Run(c_CyclesPerRun);
        for (std::size_t i = 1; i < setup.screen->times.size(); ++i) {
            intervals.push_back(setup.screen->times[i] - setup.screen->times[i - 1]);
        }
    }
    std::sort(intervals.begin(), intervals.end());
    const auto at = [&intervals](double fraction) {
        return intervals[static_cast<std::size_t>(fraction * static_cast<double>(intervals.size() - 1))] * 1000.0;
    };
    state.counters["p10_ms"] = at(0.10);
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.90);
    state.counters["max_ms"] = at(1.0);
}
BENCHMARK(BM_FrameTimeDistribution)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
