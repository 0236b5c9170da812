#include "bench/BenchFrame.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/tobjects/TObjectList.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/ui/GameUIScreen.h"

#include "support/FixtureGame.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A loop that nothing ends.
class IdleLoop : public TarnelCore::GameScreenLoopController {
public:
    void EndLoop(int, const std::string &) override {}
    int GetLoopResult() const override { return 0; }
    std::string GetLoopArgument() const override { return std::string(); }
};

// One frame of the in-game interface with 50 running emitters that the tools left on it
// (copies of the panel's "FrenzyMode" sparks).
void BM_GameUIScreenCalcScene(benchmark::State & state)
{
    zyn::test::FixtureGame game{zyn::test::FixtureGame::Options()};
    TarnelCore::GameUIScreen & ui = game.gameScreen->GetGameUI();
    zyn::RefCounterPtr<zyn::TParticleEmitter> sparks;
    if (!ui.GetObjects().FindTypedObjectDeep("FrenzyMode", sparks)) {
        state.SkipWithError("no emitter to copy");
        return;
    }
    std::vector<zyn::RefCounterPtr<zyn::TObject>> copies;
    for (int k = 0; k < 50; ++k) {
        copies.push_back(sparks->Clone());
        auto & emitter = static_cast<zyn::TParticleEmitter &>(*copies.back());
        emitter.Reset();
        emitter.GetEmitter().SetEmitting(true);
        ui.AddTransientObject(emitter);
    }
    for (auto _ : state) {
        zyn::test::AdvanceClocks(game.GetRenderer(), c_Frame);
        ui.CalcScene();
    }
    // The emitters still alive at the end: the frames measured kept them all.
    int alive = 0;
    for (const zyn::RefCounterPtr<zyn::TObject> & copy : copies) {
        alive += static_cast<zyn::TParticleEmitter &>(*copy).GetEmitter().IsAlive() ? 1 : 0;
    }
    state.counters["alive"] = alive;
}
BENCHMARK(BM_GameUIScreenCalcScene);

// Building the interface of play: the screen, its remark, both search panels, the in-game
// panel and its popups.
void BM_GameUIScreenBuild(benchmark::State & state)
{
    zyn::test::FixtureGame game{zyn::test::FixtureGame::Options()};
    IdleLoop loop;
    for (auto _ : state) {
        const zyn::ScreenRefCounterPtr<TarnelCore::GameUIScreen> ui(new TarnelCore::GameUIScreen(
            game.State(), *game.manager, loop, zyn::ProgressInfo::NoProgress()));
        benchmark::DoNotOptimize(ui.Get());
    }
}
BENCHMARK(BM_GameUIScreenBuild)->Unit(benchmark::kMillisecond);

} // namespace
