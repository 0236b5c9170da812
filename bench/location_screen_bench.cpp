#include "bench/BenchFrame.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "game/locations/LocLayer.h"
#include "game/locations/screen/LocationScreen.h"

#include "AllocationCounter.h"
#include "support/FakeWindow.h"
#include "support/PaintedLocation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace zyn {
namespace {

constexpr int c_Levels = 10;

// A painted location of ten levels and the given number of layers in all, every layer
// drawing one rectangle in its layer pass when it paints, on a running location loop over
// the recording renderer.
struct ScreenScene {
    ScreenScene(int layers, bool paint)
    {
        test::WritePaintedLocation(data, "bench", c_Levels, layers / c_Levels);
        const std::vector<int> types = paint ? std::vector<int>{TarnelCore::LocRenderLayer} : std::vector<int>();
        scene.reset(new test::PaintedLocationScene(*context, "bench", false, types));
        scene->location->Signal(&TarnelCore::LocationEventSink::OnBeginLocationLoop, *scene->location);
        // The view zoomed and scrolled, as it is while the player looks around.
        scene->screen->ZoomTo(TarnelCore::ViewSpeedInstant, PointT<float>(700, 500), 1.5f, 0.0f);
    }

    void NextFrame() const
    {
        for (const RefCounterPtr<RendererClock> & clock : renderer->GetClocks()) {
            clock->SetFrameTime(c_Frame);
        }
    }

    test::LocationDataFolder data;  // first: it starts the engine's singletons afresh
    RefCounterPtr<test::FakeWindow> window{new test::FakeWindow(VideoMode(800, 600, 32), false)};
    RefCounterPtr<impl::RecordingRenderer> renderer{new impl::RecordingRenderer(*window)};
    RefCounterPtr<GameContext> context{new GameContext(*renderer)};
    std::unique_ptr<test::PaintedLocationScene> scene;
};

// The location screen's frame step: the view, the cursor, every layer's calc walk and the
// effects. Allocations per frame should be none.
void BM_LocationScreenCalcScene(benchmark::State & state)
{
    ScreenScene setup(static_cast<int>(state.range(0)), true);
    setup.NextFrame();
    setup.scene->screen->CalcScene();
    long long allocations = 0;
    for (auto _ : state) {
        setup.NextFrame();
        const long long before = bench::AllocationCount();
        setup.scene->screen->CalcScene();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LocationScreenCalcScene)->Arg(100)->Arg(300)->Arg(1000);

// The location screen's drawing: every render layer type walk of every level, the effects
// and the margins, with range(1) 1 when every layer draws its rectangle. The recording
// renderer (whose log is cleared between frames) copies the vertices of each draw into its
// log: that is one allocation per draw, none of them the screen's.
void BM_LocationScreenRenderScene(benchmark::State & state)
{
    ScreenScene setup(static_cast<int>(state.range(0)), state.range(1) != 0);
    setup.scene->screen->RenderScene();
    long long allocations = 0;
    long long draws = 0;
    for (auto _ : state) {
        setup.renderer->ClearLogs();
        const long long before = bench::AllocationCount();
        setup.scene->screen->RenderScene();
        allocations += bench::AllocationCount() - before;
        draws += static_cast<long long>(setup.renderer->GetDrawLog().size());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["draws_per_frame"] = benchmark::Counter(static_cast<double>(draws) / frames);
}
BENCHMARK(BM_LocationScreenRenderScene)->ArgsProduct({{100, 300, 1000}, {0, 1}});

} // namespace
} // namespace zyn
