/*
 * Measures Lua callback costs in the game layer. The first benchmark passes one state-flag event
 * through GameScriptCallbacks, with or without a Lua hook defined. The second draws a full
 * game-screen frame while ten callback snippets listen and the pointer moves over an 800 by 600
 * area. Hosts, games and screens are built before the timed loops.
 */
#include "bench/BenchFrame.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/shell/MouseInput.h"
#include "game/flow/GameState.h"
#include "game/locations/Location.h"
#include "game/play/LocationLoopScope.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptCallbacks.h"
#include "game/script/GameScriptCallbacksList.h"

#include "support/FixtureGame.h"
#include "support/ScriptHostStub.h"
#include "support/ScriptLevels.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Both the level text and the registration loop use this count, so the check after loading expects
// the same number that was written.
constexpr int c_Snippets = 10;

// One event on a Lua state's callbacks: the game state's flag change, with the hook defined
// (argument 1) or not (argument 0).
void BM_ScriptHookCall(benchmark::State & state)
{
    zyn::test::ScriptHostStub host(1);
    const std::string hook = state.range(0) != 0 ? "function OnStateFlagChanged(name) end" : "";
    // The hook text is the whole script of the machine. With range 0 it is empty, so the script
    // defines no OnStateFlagChanged function.
    const zyn::RefCounterPtr<zyn::LuaMachine> machine = host.GetScript().CreateMachine(host, hook);
    host.GetScript().RegisterFunctions(*machine);
    // Executing the chunk once defines the hook as a Lua global before GameScriptCallbacks is
    // built over the machine.
    machine->Execute(0, nullptr);
    const zyn::RefCounterPtr<TarnelCore::GameScriptCallbacks> callbacks(
        new TarnelCore::GameScriptCallbacks(host, *machine, std::string()));
    const std::string flag = "door_open";
    for (auto _ : state) {
        callbacks->OnStateFlagChanged(host.GetGameState(), flag);
    }
}
BENCHMARK(BM_ScriptHookCall)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A level text with ten snippets that follow the pointer and the clicks.
std::string SnippetLevel()
{
    std::string text = "RunHOTask()\n";
    for (int k = 0; k < c_Snippets; ++k) {
        // Each snippet sits inside a Lua long comment, so running the level text defines none of
        // these functions. Only RunHOTask() is executed.
        text += "--[[snippet s" + std::to_string(k) +
                "\nlast = ''\nfunction OnLocationCursorChanged(cursor, object) last = cursor .. object end\n"
                "function OnObjectClickDown(name, index) last = name end\n"
                "function OnGameTimeChanged(seconds) last = seconds end\n]]\n";
    }
    return text;
}

// One frame of the game screen over a location of 300 objects while the pointer sweeps it,
// with ten callback snippets listening.
void BM_FrameWithSnippetsDuringMouseSweep(benchmark::State & state)
{
    zyn::test::FixtureGame::Options options;
    options.backgrounds = 297;
    zyn::test::SetScriptLevels(options, {{"room1", "snips", SnippetLevel(), ""}});
    zyn::test::FixtureGame game(options);
    zyn::test::PlayScriptLevel(game, "room1", "snips");
    for (int k = 0; k < c_Snippets; ++k) {
        game.State().AddCallbackSnippet("s" + std::to_string(k), "room1", "snips");
    }
    game.runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    game.gameScreen->SetLocationScreen(game.runner->GetLocationScreen());
    const TarnelCore::GameScriptCallbacksList snippets(*game.runner, game.runner->GetScript());
    // Any callback count other than ten would change what the frame measures, so the run stops
    // with an error.
    if (snippets.GetCallbacks().size() != c_Snippets) {
        state.SkipWithError("the snippets did not load");
        return;
    }
    const TarnelCore::LocationLoopScope loop(game.State().GetCurrentLocation());
    game.gameScreen->SetActive(true);
    zyn::MouseInput & mouse = game.GetWindow().GetMouseInput();
    int step = 0;
    for (auto _ : state) {
        // x advances by 7 and y by 3 each frame, wrapping at 800 and 600. For example, step 120
        // gives the point (40, 360).
        mouse.FireMouseMove(zyn::PointT<int>((step * 7) % 800, (step * 3) % 600));
        ++step;
        zyn::test::AdvanceClocks(game.GetRenderer(), c_Frame);
        game.gameScreen->CalcScene();
    }
    game.gameScreen->SetLocationScreen(nullptr);
}
BENCHMARK(BM_FrameWithSnippetsDuringMouseSweep)->Unit(benchmark::kMicrosecond);

} // namespace
