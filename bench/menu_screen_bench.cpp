#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/GameVersion.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/MenuScreen.h"
#include "engine/standard_screens/StandardScreens.h"

#include "support/FakeWindow.h"
#include "support/StandardScreenData.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zyn;

// One frame of the engine's menu with an active player: the welcome line laid out again with
// the player's name and the version formatted from its template. The no-sound warning is off,
// so that no popup opens.
void BM_MenuFrameTextUpdate(benchmark::State & state)
{
    const test::StandardScreenData data;
    const RefCounterPtr<test::FakeWindow> window(new test::FakeWindow(VideoMode(800, 600, 32), false));
    const RefCounterPtr<impl::RecordingRenderer> renderer(new impl::RecordingRenderer(*window));
    const RefCounterPtr<GameContext> context(new GameContext(*renderer));
    const RefCounterPtr<ScreenManager> manager(new ScreenManager(*context, nullptr));
    RefCounterPtr<Player> anna;
    PlayerManager::Instance().CreateNewPlayer("Anna", anna);
    PlayerManager::Instance().SetActivePlayer(*anna);
    GameVersion::Set(1, 0, 30);
    MenuScreen::SetShowSoundMessage(false);
    ScreenRefCounterPtr<MenuScreen> menu;
    if (!manager->GetStandardScreens().GetScreen(e_StandardScreenType::Menu, menu)) {
        state.SkipWithError("the menu did not load");
        return;
    }
    for (auto _ : state) {
        menu->CalcScene();
        renderer->ClearLogs();
    }
    menu = nullptr;
    manager->ReleaseScreens();
    GameVersion::Set(0, 0, 0);
}
BENCHMARK(BM_MenuFrameTextUpdate);

} // namespace
