#include "bench/BenchFrame.h"
#include "engine/runtime/RefCounter.h"
#include "game/flow/GameState.h"
#include "game/flow/GameWaitedOp.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/play/LocationLoopScope.h"

#include "support/FixtureGame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// An operation that a script waits for and that never ends.
class EndlessOp : public TarnelCore::GameWaitedOp {
public:
    bool IsDone() const override { return false; }
};

// One frame of the game screen over a location of 300 objects (297 backgrounds and the
// three search objects), with the argument's count of pending waited operations.
void BM_GameScreenCalcScene(benchmark::State & state)
{
    zyn::test::FixtureGame::Options options;
    options.backgrounds = 297;
    zyn::test::FixtureGame game(options);
    game.State().SetCurrentLocation("room1");
    game.runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    game.gameScreen->SetLocationScreen(game.runner->GetLocationScreen());
    const TarnelCore::LocationLoopScope loop(game.State().GetCurrentLocation());
    game.gameScreen->SetActive(true);
    for (int64_t k = 0; k < state.range(0); ++k) {
        game.gameScreen->AddWaitedOp(new EndlessOp());
    }
    for (auto _ : state) {
        zyn::test::AdvanceClocks(game.GetRenderer(), c_Frame);
        game.gameScreen->CalcScene();
    }
    game.gameScreen->SetLocationScreen(nullptr);
}
BENCHMARK(BM_GameScreenCalcScene)->Arg(0)->Arg(10)->Arg(100);

} // namespace
