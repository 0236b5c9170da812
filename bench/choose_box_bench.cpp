#include "bench/BenchFrame.h"
#include "engine/controls/TButton.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/timing/RendererClock.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TObjectList.h"
#include "frontend/BrimChooseBoxScreen.h"
#include "frontend/BrimChooseLevelScreen.h"
#include "game/flow/BoxManager.h"
#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/ui/ToolsShopPopup.h"

#include "support/ChooseBoxData.h"
#include "support/FakeWindow.h"
#include "support/TestLocObjects.h"
#include "support/TrophyData.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zyn;

test::ChooseBoxOptions EightBoxes()
{
    test::ChooseBoxOptions options;
    options.boxes = 8;
    options.tools = 8;
    return options;
}

// The choose-box game data, by default of eight boxes and eight tools, on a recording
// renderer of 800 x 600, with a game state over its boxes.
struct ChooseBoxBenchScene {
    explicit ChooseBoxBenchScene(const test::ChooseBoxOptions & options = EightBoxes())
    {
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

// One frame of the choose-level screen over a box of 60 levels in pages of 3 x 3, every other
// level unlocked with two stars of each mode: at rest (arg 0) or while the pages slide from
// end to end (arg 1). The counter "draws" is the mean of the draw calls of a frame.
void BM_ChooseLevelFrame(benchmark::State & state)
{
    test::ChooseBoxOptions options;
    options.boxes = 1;
    options.levels = {60};
    ChooseBoxBenchScene scene(options);
    for (int level = 0; level < 60; ++level) {
        TarnelCore::LocationGameState & entry =
            scene.state->GetLocationManager().FindLocation(test::BoxLevelName(0, level))->GetGameState();
        entry.SetEnabled(level % 2 == 0);
        entry.GetLevelGameState("WordListLevel").numberOfStars = 2;
        entry.GetLevelGameState("PictureListLevel").numberOfStars = 2;
    }
    scene.state->SetCurrentBox("box0");
    scene.state->SetStateFlag("PictureModeUnlocked", true);
    const RefCounterPtr<Brim::BrimChooseLevelScreen> screen(
        new Brim::BrimChooseLevelScreen(nullptr, *scene.manager, scene.state.Get(), ProgressInfo::NoProgress()));
    screen->Update(ProgressInfo::NoProgress());
    screen->SetActive(true);
    screen->InitScreenLoop(false);
    const bool sliding = state.range(0) != 0;
    RefCounterPtr<TButton> left;
    RefCounterPtr<TButton> right;
    screen->GetObjects().GetTypedObject("BrowseLeft", left);
    screen->GetObjects().GetTypedObject("BrowseRight", right);
    std::size_t draws = 0;
    for (auto _ : state) {
        if (sliding && screen->GetPagePosition() == static_cast<float>(screen->GetTargetPage())) {
            screen->OnButtonClick(screen->GetTargetPage() == 0 ? *right : *left);
        }
        scene.Advance();
        screen->CalcScene();
        screen->RenderScene();
        draws += scene.renderer->GetDrawLog().size();
        scene.renderer->ClearLogs();
    }
    state.counters["draws"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
    screen->SetActive(false);
}
BENCHMARK(BM_ChooseLevelFrame)->Arg(0)->Arg(1);

} // namespace
