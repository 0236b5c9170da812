// Runs arbitrary text as a level script through the script runner with every registered
// function, on the tests' stub host with a bound on frames: first live, then again, replaying
// up to the checkpoint it stored. Failures are fine; crashes, leaks and a time factor or a
// checkpoint left wrong are not. Texts that could run without end or grow without bound
// (loops, functions, repetition, concatenation, escapes, the libraries that reach outside)
// are skipped, so that every run ends within its frames.
#include "FuzzDataFolder.h"

#include "engine/graphics/timing/RendererClock.h"
#include "game/locations/LevelGameState.h"

#include "support/ScriptHostStub.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char * const c_Refused[] = {"while", "repeat", "for", "function", "rep", "..", "\\", "debug", "load",
                                  "require", "dofile", "io", "os", "coroutine", "metatable", "format", "gsub",
                                  "concat", "collectgarbage", "rawset", "_G", "getfenv", "setfenv"};

bool IsBounded(const std::string & text)
{
    for (const char * word : c_Refused) {
        if (text.find(word) != std::string::npos) {
            return false;
        }
    }
    return true;
}

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

zyn::test::ScriptHostStub & Host()
{
    fuzz::DataFolder();
    static zyn::test::ScriptHostStub * host = new zyn::test::ScriptHostStub(120);
    return *host;
}

// The checkpoint stored by the run.
std::int32_t RunChecked(zyn::test::ScriptHostStub & host, const std::string & text)
{
    host.RunLevelScript(text, nullptr);
    const std::int32_t checkpoint = host.GetLevelState().scriptCheckpoint;
    Check(checkpoint >= -1);
    Check(zyn::RendererClock::GetOverclocking() == 1.0f);
    Check(host.GetScript().GetLevelScript() == nullptr);
    return checkpoint;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (size > 4096 || !IsBounded(text)) {
        return 0;
    }
    zyn::test::ScriptHostStub & host = Host();
    host.GetLevelState().scriptCheckpoint = 0;
    const std::int32_t first = RunChecked(host, text);
    const std::int32_t second = RunChecked(host, text);
    // A replay never stores less than the checkpoint that it replayed to.
    Check(first < 0 || second == -1 || second >= first);
    return 0;
}
