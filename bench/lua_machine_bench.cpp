#include "engine/runtime/LuaMachine.h"

#include <benchmark/benchmark.h>
#include <lua5.1/lua.hpp>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Call-heavy scripts, each a body run once, timed in the engine's machine and in Debian's
// lua5.1 interpreter, as the processor time of the body alone: the checks of the limits
// should cost little beside the calls. The plain loop is the control; the loop over a big
// table shows that what a state holds does not make the checks more frequent unless it is a
// long string.
struct Workload {
    const char * name;
    const char * body;
};

const Workload c_Workloads[] = {
    {"loop", "local x = 0 for i = 1, 3000000 do x = x + i end"},
    {"loop_big_table", "local t = {} for i = 1, 200000 do t[i] = i end\n"
                       "local x = 0 for i = 1, 1000000 do x = x + t[i % 200000 + 1] end"},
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
                             "local x for i = 1, 100 do x = text:find('zebra', 1, true) end"},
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Keeps the calling thread, and the programs it starts, on the processor it runs on until it
// is destroyed: moved between processors, whose speeds differ on a shared machine, the two
// sides of a pair would differ by more than the checks cost.
class OneProcessor {
public:
    OneProcessor()
    {
        m_Kept = sched_getaffinity(0, sizeof(m_Before), &m_Before) == 0;
        const int processor = sched_getcpu();
        if (!m_Kept || processor < 0) {
            m_Kept = false;
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        m_Kept = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~OneProcessor()
    {
        if (m_Kept) {
            sched_setaffinity(0, sizeof(m_Before), &m_Before);
        }
    }
    OneProcessor(const OneProcessor &) = delete;
    OneProcessor & operator=(const OneProcessor &) = delete;

private:
    cpu_set_t m_Before{};
    bool m_Kept = false;
};

// Each iteration runs the body once in each, in turns and on one processor, so that a machine
// whose speed drifts slows both alike; the counters are the medians of the times and of the
// ratios pair by pair.
void BM_LuaCallHeavy(benchmark::State & state)
{
    const Workload & workload = c_Workloads[state.range(0)];
    state.SetLabel(workload.name);
    const OneProcessor pinned;
    std::vector<double> engine;
    std::vector<double> stock;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double ours = EngineSeconds(workload);
        const double theirs = StockSeconds(workload);
        if (ours <= 0.0 || theirs <= 0.0) {
            state.SkipWithError(ours <= 0.0 ? "the machine did not run the script" : "lua5.1 did not run the script");
            return;
        }
        state.SetIterationTime(ours + theirs);
        engine.push_back(ours);
        stock.push_back(theirs);
        ratios.push_back(ours / theirs);
    }
    state.counters["engine_ms"] = Median(engine) * 1e3;
    state.counters["lua51_ms"] = Median(stock) * 1e3;
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_LuaCallHeavy)
    ->DenseRange(0, static_cast<int>(std::size(c_Workloads)) - 1, 1)
    ->ArgName("work")
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

} // namespace
