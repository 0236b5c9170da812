#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/ResolutionDropdown.h"
#include "engine/standard_screens/SettingsScreen.h"

#include "support/FakeWindow.h"
#include "support/StandardScreenData.h"
#include "support/WindowModeDouble.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zyn;

// The tests' standard screens over a fake window whose mode controller offers four design
// modes; the context runs no loop.
struct SettingsScene {
    SettingsScene()
        : window(new test::FakeWindow(VideoMode(800, 600, 32), false)),
          renderer(new impl::RecordingRenderer(*window)),
          modes(new test::WindowModeDouble(*window,
                                           {VideoMode(1024, 768, 32), VideoMode(1280, 720, 32),
                                            VideoMode(1280, 800, 32), VideoMode(1366, 768, 32)},
                                           VideoMode(1280, 720, 32))),
          context(new GameContext(*renderer, modes.Get())),
          manager(new ScreenManager(*context, nullptr))
    {
        context->QuitGameLoop();
    }
    ~SettingsScene() { manager->ReleaseScreens(); }

    const test::StandardScreenData data;
    const RefCounterPtr<test::FakeWindow> window;
    const RefCounterPtr<impl::RecordingRenderer> renderer;
    const RefCounterPtr<test::WindowModeDouble> modes;
    const RefCounterPtr<GameContext> context;
    const RefCounterPtr<ScreenManager> manager;
};

// Building the settings popup from its description: its controls, the resolution drop-down
// with its row pictures (from the graphic cache after the first time) and the video-mode
// question.
void BM_SettingsPopupBuild(benchmark::State & state)
{
    SettingsScene scene;
    for (auto _ : state) {
        const RefCounterPtr<SettingsScreen> settings(
            new SettingsScreen(*scene.manager, ProgressInfo::NoProgress(), XmlPath("framework/Popups/Settings")));
        benchmark::DoNotOptimize(settings.Get());
    }
}
BENCHMARK(BM_SettingsPopupBuild)->Unit(benchmark::kMicrosecond);

// Opening the drop-down: its four rows made again from the templates, texts and check boxes
// set, then one frame's colours.
void BM_ResolutionDropdownOpen(benchmark::State & state)
{
    SettingsScene scene;
    const RefCounterPtr<impl::ResolutionDropdown> dropdown(new impl::ResolutionDropdown(
        *scene.manager, ProgressInfo::NoProgress(), XmlPath("framework/Popups/Settings/ResolutionDropdown")));
    for (auto _ : state) {
        dropdown->InitScreenLoop(false);
        dropdown->CalcScene();
        dropdown->QuitScreenLoop();
    }
}
BENCHMARK(BM_ResolutionDropdownOpen)->Unit(benchmark::kMicrosecond);

} // namespace
