// Runs arbitrary text as a level script through the script runner with every registered
// function, on the tests' stub host with a bound on frames: first live, then again, replaying
// up to the checkpoint it stored. Failures are fine; crashes, leaks, hangs and a time factor
// or a checkpoint left wrong are not. Any text runs: the script limits, set small, end every
// loop, recursion, pattern and library call within its frames.
#include "ScriptFuzz.h"

#include "engine/graphics/timing/RendererClock.h"
#include "game/locations/LevelGameState.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The checkpoint stored by the run.
std::int32_t RunChecked(zyn::test::ScriptHostStub & host, const std::string & text)
{
    host.RunLevelScript(text, nullptr);
    const std::int32_t checkpoint = host.GetLevelState().scriptCheckpoint;
    zyn::fuzz::Check(checkpoint >= -1);
    zyn::fuzz::Check(zyn::RendererClock::GetOverclocking() == 1.0f);
    zyn::fuzz::Check(host.GetScript().GetLevelScript() == nullptr);
    return checkpoint;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (size > 4096) {
        return 0;
    }
    zyn::test::ScriptHostStub & host = zyn::fuzz::StubHost(120);
    host.GetLevelState().scriptCheckpoint = 0;
    const std::int32_t first = RunChecked(host, text);
    const std::int32_t second = RunChecked(host, text);
    // A replay never stores less than the checkpoint that it replayed to.
    zyn::fuzz::Check(first < 0 || second == -1 || second >= first);
    return 0;
}
