#include "engine/runtime/LuaMachine.h"

#include <benchmark/benchmark.h>
#include <lua5.1/lua.hpp>

#include <cstdio>
#include <iterator>
#include <ctime>
#include <string>

namespace {

// Call-heavy scripts, each a body run once, timed in the engine's machine (argument 0) and in
// Debian's lua5.1 interpreter (argument 1), as the processor time of the body alone: the
// checks of the limits should cost little beside the calls. The plain loop is the control.
struct Workload {
    const char * name;
    const char * body;
};

const Workload c_Workloads[] = {
    {"loop", "local x = 0 for i = 1, 3000000 do x = x + i end"},
    {"sub", "local s = string.rep('abcdefgh', 16) local x for i = 1, 300000 do x = s:sub(3, 10) end"},
    {"byte_char", "local s = string.rep('abcdefgh', 16) local x\n"
                  "for i = 1, 300000 do x = string.char(s:byte(i % 100 + 1)) end"},
    {"next", "local t = {} for i = 1, 100 do t['k' .. i] = i end\n"
             "for round = 1, 3000 do local k = next(t) while k do k = next(t, k) end end"},
    {"insert_remove", "local t = {}\n"
                      "for round = 1, 30 do for i = 1, 10000 do table.insert(t, i) end\n"
                      "for i = 1, 10000 do table.remove(t) end end"},
    {"rep", "local x for i = 1, 300000 do x = string.rep('ab', 10) end"},
    {"tostring", "local x for i = 1, 300000 do x = tostring(i) end"},
    {"tonumber", "local x for i = 1, 300000 do x = tonumber('12345') end"},
    // The needle's first byte comes only at the end of the text.
    {"find_rare_first_byte", "local text = string.rep('abcdefghijklmnopqrstuvwxy', 40000) .. 'zebra'\n"
                             "local x for i = 1, 200 do x = text:find('zebra', 1, true) end"},
};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The body as a function, so that both run it with the same locals.
std::string AsFunction(const Workload & workload)
{
    return std::string("local function work()\n") + workload.body + "\nend\n";
}

// Seconds of the body in the machine, under its default limits; negative when it failed.
double EngineSeconds(const Workload & workload)
{
    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    if (!zyn::LuaMachine::Create(AsFunction(workload) + "work()", machine, nullptr)) {
        return -1.0;
    }
    const double start = ThreadSeconds();
    const bool done = machine->Execute(0, nullptr);
    const double seconds = ThreadSeconds() - start;
    return done ? seconds : -1.0;
}

// Seconds of the body in the stock interpreter, as it measures them itself; negative when it
// failed or is missing.
double StockSeconds(const Workload & workload)
{
    const std::string script =
        AsFunction(workload) + "local start = os.clock() work() io.write(string.format('%.9f', os.clock() - start))";
    std::string command = "lua5.1 -e '";
    for (const char c : script) {
        command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    command += "' 2>/dev/null";
    FILE * pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return -1.0;
    }
    double seconds = -1.0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) {
        seconds = -1.0;
    }
    return pclose(pipe) == 0 ? seconds : -1.0;
}

void BM_LuaCallHeavy(benchmark::State & state)
{
    const bool stock = state.range(0) == 1;
    const Workload & workload = c_Workloads[state.range(1)];
    state.SetLabel(std::string(workload.name) + (stock ? " (lua5.1)" : " (engine)"));
    for (auto _ : state) {
        const double seconds = stock ? StockSeconds(workload) : EngineSeconds(workload);
        if (seconds < 0.0) {
            state.SkipWithError(stock ? "lua5.1 did not run the script" : "the machine did not run the script");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_LuaCallHeavy)
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, static_cast<int>(std::size(c_Workloads)) - 1, 1)})
    ->ArgNames({"stock", "work"})
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
