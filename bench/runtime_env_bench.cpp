/*
 * Times engine services that a frame touches. These are one log record with the log off or writing
 * to a file, one read of the system clock, and building a Lua machine from a generated 50 KiB
 * script or from an empty one. Setup such as the data location and the script text happens before
 * each timed loop, so each loop times only the call itself.
 */
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/SystemInfo.h"

#include "support/ScopedDataLocation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// One engine record per iteration, with the log on (written and flushed to a file in a
// temporary data location) or off (range 0).
void BM_LogRecord(benchmark::State & state)
{
    const zyn::test::ScopedDataLocation location(state.range(0) != 0);
    int value = 0;
    for (auto _ : state) {
        zyn::GetFrameworkLogStream(zyn::e_LogRecord::Info) << "Frame " << ++value << " drawn.";
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogRecord)->Arg(0)->Arg(1);

void BM_GetTime(benchmark::State & state)
{
    zyn::SystemInfo & info = zyn::SystemInfo::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(info.GetTime());
    }
}
BENCHMARK(BM_GetTime);

// A script of about 50 KiB of ordinary game code.
std::string MakeScript()
{
    std::string script;
    // The loop stops after the first chunk that brings the text to 51,200 bytes or more, so the
    // script ends slightly above 50 KiB. Each chunk's number n keeps its function and string names
    // distinct.
    for (int i = 0; script.size() < 50 * 1024; ++i) {
        const std::string n = std::to_string(i);
        script += "function scene" + n + "(state, dt)\n"
                  "  local items = { 'key', 'lamp', 'coin" + n + "' }\n"
                  "  for index, name in ipairs(items) do\n"
                  "    if state.found[name] == nil then state.found[name] = index * dt end\n"
                  "  end\n"
                  "  return #items + " + n + "\n"
                  "end\n";
    }
    return script;
}

void BM_LuaCompile50KiB(benchmark::State & state)
{
    const std::string script = MakeScript();
    for (auto _ : state) {
        // The pointer is declared inside the loop, so it goes out of scope at the end of every
        // iteration and that release falls inside the timed part.
        zyn::RefCounterPtr<zyn::LuaMachine> machine;
        // When the script fails to compile, the run is marked as an error and returns before any
        // byte rate is set.
        if (!zyn::LuaMachine::Create(script, machine, nullptr)) {
            state.SkipWithError("script does not compile");
            return;
        }
        benchmark::DoNotOptimize(machine.Get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * script.size()));
}
BENCHMARK(BM_LuaCompile50KiB)->Unit(benchmark::kMicrosecond);

// State creation alone, to subtract from the compile time above.
void BM_LuaCreateEmpty(benchmark::State & state)
{
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::LuaMachine> machine;
        zyn::LuaMachine::Create("", machine, nullptr);
        benchmark::DoNotOptimize(machine.Get());
    }
}
BENCHMARK(BM_LuaCreateEmpty)->Unit(benchmark::kMicrosecond);

} // namespace
