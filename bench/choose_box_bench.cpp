#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/timing/RendererClock.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "frontend/BrimChooseBoxScreen.h"
#include "game/flow/BoxManager.h"
#include "game/flow/GameState.h"
#include "game/ui/ToolsShopPopup.h"

#include "support/ChooseBoxData.h"
#include "support/FakeWindow.h"
#include "support/TestLocObjects.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zyn;

constexpr float c_Frame = 1.0f / 60.0f;

// The choose-box game data of eight boxes and eight tools on a recording renderer of
// 800 x 600, with a game state over its boxes.
struct ChooseBoxBenchScene {
    ChooseBoxBenchScene()
    {
        test::ChooseBoxOptions options;
        options.boxes = 8;
        options.tools = 8;
        test::WriteChooseBoxData(data, options);
        window = new test::FakeWindow(VideoMode(800, 600, 32), false);
        renderer = new impl::RecordingRenderer(*window);
        context = new GameContext(*renderer);
        state = new TarnelCore::GameState(ProgressInfo::NoProgress(), factory);
        manager = new ScreenManager(*context, nullptr);
    }
    ~ChooseBoxBenchScene() { manager->ReleaseScreens(); }

    void Advance() const
    {
        for (const RefCounterPtr<RendererClock> & clock : renderer->GetClocks()) {
            clock->SetFrameTime(c_Frame);
        }
    }

    test::LocationDataFolder data;
    RefCounterPtr<test::FakeWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;
    RefCounterPtr<GameContext> context;
    test::TestLocObjectFactory factory;
    RefCounterPtr<TarnelCore::GameState> state;
    RefCounterPtr<ScreenManager> manager;
};

// One frame of the choose-box screen while its row of eight boxes slides from end to end,
// half of them locked: the slide, the locks' effects, the offer's fade and caption, and the
// drawing of the row.
void BM_ChooseBoxFrameDuringSlide(benchmark::State & state)
{
    ChooseBoxBenchScene scene;
    for (int box = 1; box < 8; box += 2) {
        scene.state->GetBoxManager().SetBoxUnlocked(box, false);
    }
    const RefCounterPtr<Brim::BrimChooseBoxScreen> screen(
        new Brim::BrimChooseBoxScreen(nullptr, *scene.manager, scene.state.Get(), ProgressInfo::NoProgress()));
    screen->SetActive(true);
    screen->InitScreenLoop(false);
    int target = 7;
    for (auto _ : state) {
        if (!screen->IsSliding()) {
            screen->SelectBox(target, false);
            target = 7 - target;
        }
        scene.Advance();
        screen->CalcScene();
        screen->RenderScene();
        scene.renderer->ClearLogs();
    }
    screen->SetActive(false);
}
BENCHMARK(BM_ChooseBoxFrameDuringSlide);

// Building the tools shop of eight tools: the rows cloned from the samples and laid out.
void BM_ToolsShopBuild(benchmark::State & state)
{
    ChooseBoxBenchScene scene;
    for (auto _ : state) {
        const RefCounterPtr<TarnelCore::ToolsShopPopup> shop(
            new TarnelCore::ToolsShopPopup(nullptr, *scene.manager, *scene.state));
        benchmark::DoNotOptimize(shop.Get());
    }
}
BENCHMARK(BM_ToolsShopBuild);

} // namespace
