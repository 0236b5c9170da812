#include "engine/runtime/LuaMachine.h"

#include "support/SlowCompileText.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <lua5.1/lua.hpp>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Call-heavy scripts, each a body run once after its setup, timed in the engine's machine and
// in Debian's lua5.1 interpreter, as the processor time of the body alone: the checks of the
// limits, and the engine's own library functions, should cost nothing beside the calls. The
// plain loop is the control; the loops while the state holds a long string, many short
// strings, many hash keys or a long array show that what a state holds does not make the
// checks more frequent. The setup keeps what it makes in globals, which the body may use.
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
    // Strings of a kilobyte that differ only at their ends: each comparison reads them whole.
    {"sort_long_strings", "", "local prefix = string.rep('abcdefghij', 100) for round = 1, 2 do local t = {}\n"
                              "for i = 1, 10000 do t[i] = prefix .. (i * 7919) % 10007 end table.sort(t) end"},
    {"sort_with_comparator", "", "for round = 1, 5 do local t = {}\n"
                                 "for i = 1, 10000 do t[i] = (i * 7919) % 10007 end\n"
                                 "table.sort(t, function(a, b) return a > b end) end"},
    // Every text that is compiled is scanned for what would hold the compiler first.
    {"loadstring_small_chunks", "",
     "local chunks = {'return 1', 'local a, b = ... return a + b', 'x = y and z or w',\n"
     "'if a then b() elseif c then d() end', 'for i = 1, 3 do t[i] = {i, \"x\"} end'}\n"
     "local f for i = 1, 20000 do f = loadstring(chunks[i % 5 + 1]) end"},
    // What each call costs beside the compiler's work.
    {"loadstring_tiny_chunks", "", "local f for i = 1, 50000 do f = loadstring(i % 2 == 0 and '' or 'return') end"},
    // Comments that the compiler skips and the scan for its bounds reads too.
    {"loadstring_comments",
     "text = string.rep('-- a line of comment, as a documented script has them\\n', 200) ..\n"
     "  '--[[ and a long comment\\n' .. string.rep('over many lines, with [brackets] and -- marks\\n', 200) ..\n"
     "  ']]\\nreturn 1'",
     "local f for i = 1, 500 do f = loadstring(text) end"},
    {"unpack_select", "", "local t, x = {1, 2, 3, 4}, 0 for i = 1, 300000 do x = x + select('#', unpack(t)) end"},
    {"pcall", "", "local function f() end for i = 1, 300000 do pcall(f) end"},
    {"coroutine_yield", "", "local co = coroutine.wrap(function() while true do coroutine.yield() end end)\n"
                            "for i = 1, 300000 do co() end"},
    // As many as make its time that of the others: 5000 took two milliseconds, which the first
    // milliseconds of a new process moved by half from run to run.
    {"coroutine_create", "", "local function f() end for i = 1, 50000 do coroutine.resume(coroutine.create(f)) end"},
    {"math", "", "local x, floor = 0, math.floor for i = 1, 1000000 do x = x + floor(i / 3) end"},
};

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The workload as a file that both sides run alike: the setup, then the body as a function
// timed by os.clock, the processor time of the process, whose seconds it prints.
std::string ScriptFile(const Workload & workload)
{
    return std::string(workload.setup) + "\nlocal function work()\n" + workload.body +
           "\nend\nlocal start = os.clock() work() print(string.format('%.9f', os.clock() - start))\n";
}

// Runs the command (a program and its arguments) on the file in a process of its own: the
// seconds that the script printed for its body, negative when it failed. The processes as a
// whole are not compared: the driver's start loads the engine's libraries, which have nothing
// to do with scripts.
double RunProgram(std::vector<std::string> command, const std::string & file)
{
    int output[2];
    if (pipe(output) != 0) {
        return -1.0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    command.push_back(file);
    std::vector<char *> arguments;
    for (std::string & argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t got = 0; started && (got = read(output[0], buffer, sizeof(buffer))) > 0;) {
        printed.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    double seconds = -1.0;
    return std::sscanf(printed.c_str(), "%lf", &seconds) == 1 ? seconds : -1.0;
}

// The engine's driver, built beside this benchmark.
std::string EngineDriver()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return "velmo_lua_run";
    }
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/') + 1) + "velmo_lua_run";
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

// Each iteration runs the workload's file once as a new process of each side: the engine's
// driver, Debian's lua5.1, and the driver's bare state of the same Lua (see
// bench/lua_run/main.cpp), on one processor and in turns whose order rotates, so that no side
// is favoured by going first or by a warm process, and a machine whose speed drifts slows all
// alike. Each times the body with os.clock. The counters are the medians of the body's times
// and of the ratios run by run: ratio is the engine's against lua5.1, same_build_ratio against
// the bare state, which runs Lua's code at the engine's addresses. Lua's interpreter loop is
// sensitive to where its code lies, by a quarter either way on these workloads at the same
// instruction counts: the engine's programs lay it out as lua5.1 has it (see
// cmake/Dependencies.cmake), and same_build_ratio is what the engine's hooks, allocator and
// library functions cost whatever the layout.
void BM_LuaCallHeavy(benchmark::State & state)
{
    const Workload & workload = c_Workloads[state.range(0)];
    state.SetLabel(workload.name);
    const OneProcessor pinned;
    const zyn::test::TempFolder folder;
    const std::string file = folder / "work.lua";
    zyn::test::WriteFileBytes(file, ScriptFile(workload));
    enum { Engine, Stock, Bare, Sides };
    const std::vector<std::string> commands[Sides] = {{EngineDriver()}, {"lua5.1"}, {EngineDriver(), "--plain"}};
    std::vector<double> seconds[Sides];
    std::vector<double> ratios;
    std::vector<double> sameBuildRatios;
    for (auto _ : state) {
        const std::size_t turn = ratios.size();
        double run[Sides];
        for (std::size_t order = 0; order < Sides; ++order) {
            const std::size_t side = (turn + order) % Sides;
            run[side] = RunProgram(commands[side], file);
        }
        if (run[Engine] <= 0.0 || run[Stock] <= 0.0 || run[Bare] <= 0.0) {
            state.SkipWithError(run[Stock] <= 0.0 ? "lua5.1 did not run the script"
                                                  : "the engine's driver did not run the script");
            return;
        }
        state.SetIterationTime(run[Engine] + run[Stock] + run[Bare]);
        for (std::size_t side = 0; side < Sides; ++side) {
            seconds[side].push_back(run[side]);
        }
        ratios.push_back(run[Engine] / run[Stock]);
        sameBuildRatios.push_back(run[Engine] / run[Bare]);
    }
    state.counters["engine_ms"] = Median(seconds[Engine]) * 1e3;
    state.counters["lua51_ms"] = Median(seconds[Stock]) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["same_build_ratio"] = Median(sameBuildRatios);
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

// How late past the time limit the clock's stop comes in a compile, which looks at the clock
// only between the pieces of text that it reads: the processor time of a loadstring of a text
// on which Lua's compiler works for seconds, against a limit of 50 milliseconds. The counter
// is the longest overshoot of the runs, the clock's wake included.
void BM_CompileStopWait(benchmark::State & state)
{
    constexpr double c_Limit = 0.05;
    const OneProcessor pinned;
    const std::string text = zyn::test::SlowCompileText(900000);
    double worst = 0.0;
    for (auto _ : state) {
        zyn::RefCounterPtr<zyn::LuaMachine> machine;
        if (!zyn::LuaMachine::Create("loadstring(text)", machine, nullptr)) {
            state.SkipWithError("the script does not compile");
            return;
        }
        machine->SetInstructionLimit(1LL << 60);
        machine->SetTimeLimit(c_Limit);
        lua_pushlstring(*machine, text.data(), text.size());
        lua_setglobal(*machine, "text");
        const double start = ThreadSeconds();
        std::string error;
        const bool done = machine->Execute(0, &error);
        const double spent = ThreadSeconds() - start;
        if (done) {
            state.SkipWithError("the compile was not stopped");
            return;
        }
        state.SetIterationTime(spent);
        worst = std::max(worst, spent - c_Limit);
    }
    state.counters["worst_overshoot_ms"] = worst * 1e3;
}
BENCHMARK(BM_CompileStopWait)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
