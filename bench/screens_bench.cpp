/*
 * Measures one CalcScene of a CompositeScreen holding three Screens whose event lists share 200
 * DriftingObject sinks. Heap allocations are counted through bench::AllocationCount and reported
 * per calculation. After the loop, each sink is removed from its screen's list before the objects
 * vector, declared after the screens, is destroyed.
 */
#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/CompositeScreen.h"
#include "engine/screens/GameContext.h"

#include "AllocationCounter.h"
#include "support/FakeWindow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace zyn;

// An object of a screen that moves its rectangle a little at every calculation of the screen.
class DriftingObject : public ScreenEventSink {
public:
    explicit DriftingObject(Renderer & renderer) : m_pRect(new FillRect(renderer, 10.0f, 10.0f, Color())) {}
    void OnScreenCalcScene(Screen &, float dt) override
    {
        // Reads Term0 of the placement and writes it back. Each calculation moves x by 1 + dt, so
        // a dt of 0.016 moves it by 1.016.
        PointT<float> position = m_pRect->Placement().GetPositionTerm(e_ValueTerm::Term0);
        position.x += 1.0f + dt;
        m_pRect->Placement().SetPosition(position, e_ValueTerm::Term0);
    }

private:
    RefCounterPtr<FillRect> m_pRect;
};

// One calculation of a composite of three active screens that share 200 objects.
void BM_CompositeCalcScene(benchmark::State & state)
{
    RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
    RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    RefCounterPtr<GameContext> context(new GameContext(*renderer));
    RefCounterPtr<CompositeScreen> composite(new CompositeScreen(*context));
    std::vector<RefCounterPtr<Screen>> children;
    // The objects are held by unique_ptr so their addresses stay fixed while the vector grows,
    // because the sinks are registered by reference.
    std::vector<std::unique_ptr<DriftingObject>> objects;
    for (int i = 0; i < 3; ++i) {
        children.push_back(new Screen(*context));
        composite->GetScreens().AddScreen(*children.back());
    }
    for (int i = 0; i < 200; ++i) {
        objects.push_back(std::make_unique<DriftingObject>(*renderer));
        // i % 3 deals the objects out in turn. Indices 0 to 199 give 67 objects to the first
        // screen, 67 to the second and 66 to the third.
        children[static_cast<size_t>(i % 3)]->GetEvents().AddSink(*objects.back());
    }
    composite->SetActive(true);
    // The first calculation sizes the list's snapshot; later ones reuse it.
    composite->CalcScene();

    // Counting starts after setup and after the warm-up calculation, so the figure covers only the
    // timed loop.
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        composite->CalcScene();
    }
    const long long allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_calc"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
    for (size_t i = 0; i < objects.size(); ++i) {
        children[i % 3]->GetEvents().RemoveSink(*objects[i]);
    }
}
BENCHMARK(BM_CompositeCalcScene);

} // namespace
