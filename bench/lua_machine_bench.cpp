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

// Call-heavy scripts, each a body run once after its setup, timed in the engine's machine and
// in Debian's lua5.1 interpreter, as the processor time of the body alone: the checks of the
// limits should cost nothing beside the calls. The plain loop is the control; the loops while
// the state holds a long string, many short strings, many hash keys or a long array show that
// what a state holds does not make the checks more frequent. The setup keeps what it makes in
// globals, which the body may use.
struct Workload {
    const char * name;
    const char * setup;
    const char * body;
};

const Workload c_Workloads[] = {
    {"loop", "", "local x = 0 for i = 1, 3000000 do x = x + i end"},
    {"loop_holding_1mb_string", "held = string.rep('x', 2 ^ 20)", "local x = 0 for i = 1, 3000000 do x = x + i end"},
    {"loop_holding_200k_short_strings", "held = {} for i = 1, 200000 do held[i] = 's' .. i end",
     "local x = 0 for i = 1, 3000000 do x = x + i end"},
    {"loop_holding_200k_hash_keys", "held = {} for i = 1, 200000 do held['k' .. i] = i end",
     "local x = 0 for i = 1, 3000000 do x = x + i end"},
    {"loop_holding_200k_array", "held = {} for i = 1, 200000 do held[i] = i end",
     "local x = 0 for i = 1, 3000000 do x = x + i end"},
    {"loop_over_200k_array", "held = {} for i = 1, 200000 do held[i] = i end",
     "local t, x = held, 0 for i = 1, 1000000 do x = x + t[i % 200000 + 1] end"},
    {"loop_over_200k_hash_keys", "held = {} keys = {} for i = 1, 200000 do keys[i] = 'k' .. i held[keys[i]] = i end",
     "local t, k, x = held, keys, 0 for i = 1, 1000000 do x = x + t[k[i % 200000 + 1]] end"},
    {"calls", "", "local function f(a) return a + 1 end local x = 0 for i = 1, 1000000 do x = f(x) end"},
    {"table_create", "", "local t for i = 1, 300000 do t = {i, i, x = i} end"},
    {"compare_short_strings", "", "local a, b, x = 'abc', 'abd' for i = 1, 3000000 do x = a < b end"},
    {"concat_operator", "", "local x for i = 1, 300000 do x = 'a' .. i .. 'b' end"},
    {"metamethod_index", "proto = setmetatable({}, {__index = function(t, k) return 1 end})",
     "local p, x = proto, 0 for i = 1, 1000000 do x = x + p.missing end"},
    {"sub", "", "local s = string.rep('abcdefgh', 16) local x for i = 1, 300000 do x = s:sub(3, 10) end"},
    {"sub_beside_1mb_string", "held = string.rep('x', 2 ^ 20)",
     "local s = string.rep('abcdefgh', 16) local x for i = 1, 300000 do x = s:sub(3, 10) end"},
    {"byte_char", "", "local s = string.rep('abcdefgh', 16) local x\n"
                      "for i = 1, 300000 do x = string.char(s:byte(i % 100 + 1)) end"},
    {"upper_lower", "", "local s = string.rep('abcdefgh', 4) local x for i = 1, 300000 do x = s:upper():lower() end"},
    {"format", "", "local x for i = 1, 300000 do x = string.format('%d %s', i, 'x') end"},
    {"rep", "", "local x for i = 1, 300000 do x = string.rep('ab', 10) end"},
    {"tostring", "", "local x for i = 1, 300000 do x = tostring(i) end"},
    {"tonumber", "", "local x for i = 1, 300000 do x = tonumber('12345') end"},
    // The needle's first byte comes only at the end of the text.
    {"find_rare_first_byte", "", "local text = string.rep('abcdefghijklmnopqrstuvwxy', 40000) .. 'zebra'\n"
                                 "local x for i = 1, 100 do x = text:find('zebra', 1, true) end"},
    {"find_pattern", "", "local s = string.rep('abc ', 20) .. '123' local x for i = 1, 100000 do x = s:find('%d+') end"},
    {"gmatch", "", "local s = string.rep('abc ', 25) for i = 1, 5000 do for w in s:gmatch('%a+') do end end"},
    {"gsub_function", "", "local s = string.rep('abc ', 25) local x\n"
                          "for i = 1, 5000 do x = s:gsub('%a+', function(w) return w end) end"},
    {"gsub_string", "", "local s = string.rep('abc ', 25) local x for i = 1, 10000 do x = s:gsub('b', 'x') end"},
    {"next", "", "local t = {} for i = 1, 100 do t['k' .. i] = i end\n"
                 "for round = 1, 3000 do local k = next(t) while k do k = next(t, k) end end"},
    {"next_over_array", "", "local t = {} for i = 1, 1000 do t[i] = i end\n"
                            "for round = 1, 300 do local k = next(t) while k do k = next(t, k) end end"},
    {"pairs", "", "local t = {} for i = 1, 100 do t['k' .. i] = i end\n"
                  "for round = 1, 3000 do for k, v in pairs(t) do end end"},
    {"ipairs", "", "local t = {} for i = 1, 100 do t[i] = i end for round = 1, 3000 do for i, v in ipairs(t) do end end"},
    {"insert_remove", "", "local t = {}\n"
                          "for round = 1, 30 do for i = 1, 10000 do table.insert(t, i) end\n"
                          "for i = 1, 10000 do table.remove(t) end end"},
    {"insert_remove_at_front", "", "local t = {} for i = 1, 20 do t[i] = i end\n"
                                   "for i = 1, 100000 do table.insert(t, 1, i) table.remove(t, 1) end"},
    {"concat_small", "", "local t = {'a', 'b', 'c', 'd', 'e'} local x for i = 1, 200000 do x = table.concat(t, ',') end"},
    {"sort_numbers", "", "for round = 1, 10 do local t = {}\n"
                         "for i = 1, 10000 do t[i] = (i * 7919) % 10007 end table.sort(t) end"},
    {"sort_strings", "", "for round = 1, 10 do local t = {}\n"
                         "for i = 1, 10000 do t[i] = 'k' .. (i * 7919) % 10007 end table.sort(t) end"},
    {"sort_with_comparator", "", "for round = 1, 5 do local t = {}\n"
                                 "for i = 1, 10000 do t[i] = (i * 7919) % 10007 end\n"
                                 "table.sort(t, function(a, b) return a > b end) end"},
    {"unpack_select", "", "local t, x = {1, 2, 3, 4}, 0 for i = 1, 300000 do x = x + select('#', unpack(t)) end"},
    {"pcall", "", "local function f() end for i = 1, 300000 do pcall(f) end"},
    {"coroutine_yield", "", "local co = coroutine.wrap(function() while true do coroutine.yield() end end)\n"
                            "for i = 1, 300000 do co() end"},
    {"coroutine_create", "", "local function f() end for i = 1, 5000 do coroutine.resume(coroutine.create(f)) end"},
    {"math", "", "local x, floor = 0, math.floor for i = 1, 1000000 do x = x + floor(i / 3) end"},
};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The setup, then the body as a function, so that both run it with the same locals.
std::string AsFunction(const Workload & workload)
{
    return std::string(workload.setup) + "\nlocal function work()\n" + workload.body + "\nend\n";
}

// Seconds of the body in the machine, under its default limits; negative when it failed.
double EngineSeconds(const Workload & workload)
{
    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    if (!zyn::LuaMachine::Create(AsFunction(workload) + "return work", machine, nullptr) ||
        !machine->Execute(1, nullptr)) {
        return -1.0;
    }
    const double start = ThreadSeconds();
    const bool done = machine->Call(0, 0, nullptr);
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

// The single instructions that take longest, on operands of 64 MB, the most that a level's
// scripts may hold: the clock's interrupt waits for the one that runs to end, so the longest
// of them is how late a stop may come. Each is timed once in the machine after its setup.
struct Instruction {
    const char * name;
    const char * setup;
    const char * instruction;
};

const Instruction c_Instructions[] = {
    {"compare_64mb", "a = string.rep('7', 2 ^ 26 - 1) .. '1' b = string.rep('7', 2 ^ 26 - 1) .. '2'", "x = a < b"},
    {"compare_64mb_of_zero_bytes", "a = string.rep('\\0', 2 ^ 26 - 1) .. '1' b = string.rep('\\0', 2 ^ 26 - 1) .. '2'",
     "x = a < b"},
    {"concat_64mb", "a = string.rep('7', 2 ^ 26)", "x = a .. 'b'"},
    {"arithmetic_on_64mb_numeric_string", "a = string.rep('7', 2 ^ 26)", "x = a + 0"},
    // Lua's own sub counts its work only once it returns: the clock's interrupt waits for the
    // whole call, on 16 MB as well, well within what a level may hold.
    {"sub_64mb", "a = string.rep('7', 2 ^ 26)", "x = a:sub(2)"},
    {"sub_16mb", "a = string.rep('7', 2 ^ 24)", "x = a:sub(2)"},
    // Strings of 640 KB that Lua 5.1 hashes alike, as it samples 32 of a string's bytes, and
    // that differ only near their end: a new one compares itself with every one in the chain.
    {"string_chain_64mb", "pad = string.rep('x', 655260) tail = string.rep('y', 97) chain = {}\n"
                          "for i = 1, 100 do chain[i] = pad .. string.format('%03d', i) .. tail end",
     "x = pad .. '999' .. tail"},
};

void BM_WorstInstruction(benchmark::State & state)
{
    const Instruction & instruction = c_Instructions[state.range(0)];
    state.SetLabel(instruction.name);
    const OneProcessor pinned;
    std::vector<double> seconds;
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::LuaMachine> machine;
        const std::string script = std::string(instruction.setup) + "\nreturn function() " + instruction.instruction +
                                   " end";
        if (!zyn::LuaMachine::Create(script, machine, nullptr)) {
            state.SkipWithError("the setup does not compile");
            return;
        }
        machine->SetMemoryLimit(1LL << 30);
        machine->SetInstructionLimit(1LL << 60);
        machine->SetTimeLimit(60.0);
        std::string error;
        if (!machine->Execute(1, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double start = ThreadSeconds();
        const bool done = machine->Call(0, 0, &error);
        const double spent = ThreadSeconds() - start;
        if (!done) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(spent);
        seconds.push_back(spent);
    }
    state.counters["ms"] = Median(seconds) * 1e3;
}
BENCHMARK(BM_WorstInstruction)
    ->DenseRange(0, static_cast<int>(std::size(c_Instructions)) - 1, 1)
    ->ArgName("instruction")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
