#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/GameVersion.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "frontend/BrimMenuScreen.h"

#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zyn;

// Building the game's main menu from its description, as every start and every display change
// does: ten buttons, two texts and the two questions, with their pictures from the cache.
void BM_BrimMenuBuild(benchmark::State & state)
{
    const test::StandardScreenData data;
    const test::ScreenSetup setup;
    GameContext & context = *setup.context;
    const RefCounterPtr<ScreenManager> manager(new ScreenManager(context, nullptr));
    GameVersion::Set(1, 0, 30);
    for (auto _ : state) {
        const ScreenRefCounterPtr<Brim::BrimMenuScreen> menu(
            new Brim::BrimMenuScreen(*manager, ProgressInfo::NoProgress()));
        benchmark::DoNotOptimize(menu.Get());
    }
    manager->ReleaseScreens();
    GameVersion::Set(0, 0, 0);
}
BENCHMARK(BM_BrimMenuBuild)->Unit(benchmark::kMicrosecond);

} // namespace
