#include "engine/runtime/LuaMachine.h"
#include "game/locations/LevelGameState.h"
#include "game/script/GameScript.h"

#include "support/ScriptHostStub.h"

#include <benchmark/benchmark.h>
#include <lua5.1/lua.hpp>

#include <string>

namespace {

// A level script of about 50 KiB: state changes, tests of the state and waits, in lines.
std::string LargeScript()
{
    std::string script;
    for (int line = 0; script.size() < 50 * 1024; ++line) {
        const std::string n = std::to_string(line);
        script += "if not GetStateFlag('done" + n + "') then SetStateValue('step', '" + n + "') WaitOp() end\n";
    }
    return script;
}

// The start of a location loop's level script: a fresh Lua state, the script compiled, the
// runner's globals set and every function registered.
void BM_LevelScriptStart(benchmark::State & state)
{
    zyn::test::ScriptHostStub host(1);
    const std::string script = LargeScript();
    for (auto _ : state) {
        const zyn::RefCounterPtr<zyn::LuaMachine> machine = host.GetScript().CreateMachine(host, script);
        host.GetScript().RegisterFunctions(*machine);
        benchmark::DoNotOptimize(machine.Get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(script.size()));
}
BENCHMARK(BM_LevelScriptStart)->Unit(benchmark::kMicrosecond);

// A script that ran to its end before, replayed whole: 2,000 statements, 200 of them waits
// that count checkpoints.
void BM_LevelScriptFullReplay(benchmark::State & state)
{
    zyn::test::ScriptHostStub host(1);
    std::string script;
    for (int statement = 0; statement < 2000; ++statement) {
        script += statement % 10 == 9 ? "WaitOp()\n" : "SetStateFlag('f" + std::to_string(statement) + "')\n";
    }
    for (auto _ : state) {
        host.GetLevelState().scriptCheckpoint = -1;
        if (!host.RunLevelScript(script, nullptr)) {
            state.SkipWithError("the replay failed");
            break;
        }
    }
}
BENCHMARK(BM_LevelScriptFullReplay)->Unit(benchmark::kMicrosecond);

// What the limits cost a running script: the same work in a bare Lua state (argument 0) and
// in a machine with its count hook, time check, memory limit and pattern functions
// (argument 1). The work: a loop of plain instructions, a loop of library calls that check
// the limits before they run, and pattern matching over a text.
const char * const c_LimitedWork[] = {
    "local x = 0 for i = 1, 1000000 do x = x + i end",
    "local s = 'abc' for i = 1, 100000 do s:rep(2):upper() end",
    "local text = string.rep('the quick brown fox jumps, ', 2000) "
    "for i = 1, 20 do text:gsub('%a+', '%0') text:find('(%a+)%s*$') end",
};

void BM_ScriptUnderItsLimits(benchmark::State & state)
{
    const char * script = c_LimitedWork[state.range(1)];
    for (auto _ : state) {
        if (state.range(0) == 0) {
            lua_State * bare = luaL_newstate();
            luaL_openlibs(bare);
            const bool done = luaL_dostring(bare, script) == 0;
            lua_close(bare);
            if (!done) {
                state.SkipWithError("the script failed");
                break;
            }
            continue;
        }
        zyn::RefCounterPtr<zyn::LuaMachine> machine;
        if (!zyn::LuaMachine::Create(script, machine, nullptr) || !machine->Execute(0, nullptr)) {
            state.SkipWithError("the script failed");
            break;
        }
    }
}
BENCHMARK(BM_ScriptUnderItsLimits)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"limited", "work"})
    ->Unit(benchmark::kMillisecond);

} // namespace
