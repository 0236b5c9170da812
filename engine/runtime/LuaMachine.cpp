#include "engine/runtime/LuaMachine.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/LuaCompiler.h"
#include "engine/runtime/LuaError.h"
#include "engine/runtime/LuaPatterns.h"
#include "engine/runtime/LuaSort.h"
#include "engine/runtime/LuaWork.h"
#include "engine/runtime/ScriptLogShare.h"
#include "engine/runtime/StringUtils.h"

#include <lua5.1/lua.hpp>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace zyn {
namespace {

const char c_ChunkName[] = "?";
const char c_FunctionMetatable[] = "zyn.LuaFunction";
const char c_NothingToCallMessage[] = "attempt to call a nil value";
// Registry field set when a function of the running script threw impl::QuitException.
const char c_QuitRequestedKey[] = "zyn.QuitRequested";
// Instructions between two calls of the count hook, at most. A coroutine counts at least
// this much: one that ends sooner never reaches the hook.
constexpr int c_CountInterval = 1000;
// Bytes of an operand that an instruction may read whole (a numeric string converted, two
// strings compared), times the instructions between two checks: reading them takes a few
// milliseconds. A state that holds no heavy block checks every c_CountInterval instructions.
constexpr std::size_t c_OperandBytesPerCheck = std::size_t(8) << 20;
// Bytes that the allocator hands out between two checks: copying and touching them takes
// about a millisecond.
constexpr std::size_t c_AllocatedPerCheck = std::size_t(4) << 20;
// Bytes handed out by the allocator that count as one instruction.
constexpr std::size_t c_AllocatedBytesPerInstruction = 256;
const char c_TraceCutNote[] = " [trace cut: too much output before the game went on]";
// Trace bytes that standard output could not take when they were written: the next trace
// that finds room tells how many went.
std::size_t g_TraceDropped = 0;
// Whether the last trace written stopped inside its line.
bool g_TraceInsideLine = false;
// Lua's own errors that carry no position of the script.
const char * const c_BareErrors[] = {"C stack overflow", "stack overflow", "error in error handling"};

// The base library's loaders that read files (dofile, loadfile) or take a reader function
// (load) go; loadstring stays for source text. Precompiled chunks are refused because Lua
// 5.1 runs their bytecode unchecked, which lets a script read and write the interpreter's
// memory.
int LoadSourceText(lua_State * state)
{
    size_t size = 0;
    const char * text = luaL_checklstring(state, 1, &size);
    const char * name = luaL_optstring(state, 2, text);
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(state);
        lua_pushliteral(state, "precompiled chunks are not accepted");
        return 2;
    }
    long long work = 0;
    const int status = LuaCompiler::Load(state, text, size, name, &work);
    LuaWork::Count(state, work);
    if (status != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

// Writes to the standard output what it takes now, without waiting: a reader that does not
// read (a full pipe) must not hold the game. Answers the bytes written.
std::size_t WriteWithoutWaiting(const char * data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        pollfd output{STDOUT_FILENO, POLLOUT, 0};
        if (poll(&output, 1, 0) != 1 || (output.revents & POLLOUT) == 0) {
            break;
        }
        // A pipe that polls writable has room for PIPE_BUF bytes at least, which it takes
        // whole.
        const std::size_t piece = std::min<std::size_t>(size - written, PIPE_BUF);
        const ssize_t result = write(STDOUT_FILENO, data + written, piece);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    return written;
}

// Writes a trace line, or as much of it as the output takes now; what it cannot take is
// dropped and counted, and the next line that finds room is preceded by a note of it.
void WriteTrace(const std::string & line)
{
    if (g_TraceDropped > 0) {
        const std::string note = std::string(g_TraceInsideLine ? "\n" : "") + "[trace: " +
                                 std::to_string(g_TraceDropped) + " bytes dropped: the output was not read in time]\n";
        if (WriteWithoutWaiting(note.data(), note.size()) < note.size()) {
            g_TraceDropped += line.size();
            return;
        }
        g_TraceDropped = 0;
        g_TraceInsideLine = false;
    }
    const std::size_t written = WriteWithoutWaiting(line.data(), line.size());
    if (written < line.size()) {
        g_TraceDropped += line.size() - written;
        g_TraceInsideLine = g_TraceInsideLine || written > 0;
    }
}

// xpcall, with the handler called once the failed call has unwound. Lua runs a handler at the
// point of the error with the count hook off, where a handler that loops could never be
// stopped; without the debug library a handler has nothing to see there anyway. A handler
// that fails, or is not a function, fails the handling as in Lua's own: the answer is false
// and "error in error handling". A limit that the handler passed is raised again by the
// checks after the call.
int CallWithHandler(lua_State * state)
{
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_insert(state, 1);
    if (lua_pcall(state, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(state, 1);
        lua_replace(state, 1);
        return lua_gettop(state);
    }
    lua_pushboolean(state, 0);
    lua_insert(state, 1);
    if (lua_pcall(state, 1, 1, 0) != 0) {
        lua_pop(state, 1);
        lua_pushliteral(state, "error in error handling");
    }
    return 2;
}

// collectgarbage without the options that stop the collector or slow it down for good
// ("stop", "setpause", "setstepmul"): memory that a script drops is collected.
int CollectGarbage(lua_State * state)
{
    static const char * const c_Options[] = {"collect", "step", "count", "restart", nullptr};
    static const int c_What[] = {LUA_GCCOLLECT, LUA_GCSTEP, LUA_GCCOUNT, LUA_GCRESTART};
    const int option = luaL_checkoption(state, 1, "collect", c_Options);
    const int argument = luaL_optint(state, 2, 0);
    const int result = lua_gc(state, c_What[option], argument);
    if (c_What[option] == LUA_GCCOUNT) {
        const int remainder = lua_gc(state, LUA_GCCOUNTB, 0);
        lua_pushnumber(state, result + remainder / 1024.0);
    } else if (c_What[option] == LUA_GCSTEP) {
        lua_pushboolean(state, result);
    } else {
        lua_pushinteger(state, result);
    }
    return 1;
}

// print as the base library's, through the bounded trace output. The line is built no longer
// than the trace can take (one byte more shows that it was cut), however long the values.
int Print(lua_State * state)
{
    const int count = lua_gettop(state);
    luaL_Buffer line;
    luaL_buffinit(state, &line);
    std::size_t length = 0;
    for (int i = 1; i <= count; ++i) {
        lua_getfield(state, LUA_GLOBALSINDEX, "tostring");
        lua_pushvalue(state, i);
        lua_call(state, 1, 1);
        if (!lua_isstring(state, -1)) {
            return luaL_error(state, LUA_QL("tostring") " must return a string to " LUA_QL("print"));
        }
        // The separator goes with the value, since the buffer takes only the value on top.
        const std::size_t separator = i > 1 ? 1 : 0;
        const std::size_t room = LuaMachine::c_TraceLimit + 1 - std::min(length + separator, LuaMachine::c_TraceLimit + 1);
        std::size_t size = 0;
        const char * text = lua_tolstring(state, -1, &size);
        if (size > room) {
            lua_pushlstring(state, text, room);
            lua_remove(state, -2);
            size = room;
        }
        if (separator != 0) {
            lua_pushliteral(state, "\t");
            lua_insert(state, -2);
            lua_concat(state, 2);
        }
        length += separator + size;
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    size_t size = 0;
    const char * text = lua_tolstring(state, -1, &size);
    LuaMachine::Trace(state, text, size);
    return 0;
}

// What a library function's call costs beside the checks of the limits before and after it.
enum class CallCost {
    // Nothing that a call can make long, or work that it counts itself.
    Checked,
    // pcall and xpcall, checked after the call too: a limit passed inside (memory refused)
    // ends the script even when the call caught its error.
    Protected,
    // A coroutine's start, which counts at least the count hook's interval: one that ends
    // sooner never reaches the hook.
    Coroutine,
    // The bytes of the strings it makes, counted after the call.
    Made,
    // table.concat: the elements and the bytes of the result.
    Joined,
    // table.insert at a position and table.remove: the elements moved.
    Inserted,
    Removed,
    // tonumber: the bytes of the text it reads.
    Read,
};

// The Lua integer at the argument, else the fallback.
long long IntegerArgument(lua_State * state, int argument, long long fallback)
{
    return lua_isnumber(state, argument) ? static_cast<long long>(lua_tointeger(state, argument)) : fallback;
}

// The length of the string or table at the argument, else 0; a number is not turned into a
// string.
long long Length(lua_State * state, int argument)
{
    const int type = lua_type(state, argument);
    return type == LUA_TSTRING || type == LUA_TTABLE ? static_cast<long long>(lua_objlen(state, argument)) : 0;
}

// The units of work that the arguments promise, counted once the call has done it: a call
// that fails on its arguments fails as Lua's own. Lengths are read only where they count: a
// table's is a search.
long long UnitsPromised(lua_State * state, CallCost cost)
{
    switch (cost) {
    case CallCost::Joined: {
        const long long size = Length(state, 1);
        return std::max(IntegerArgument(state, 4, size) - IntegerArgument(state, 3, 1) + 1, 0LL);
    }
    case CallCost::Inserted:
    case CallCost::Removed: {
        // Appending and taking the last element move nothing.
        const int positioned = cost == CallCost::Inserted ? 3 : 2;
        if (lua_gettop(state) < positioned) {
            return 0;
        }
        const long long size = Length(state, 1);
        return std::max(size - IntegerArgument(state, 2, size), 0LL);
    }
    default: return 0;
    }
}

// The bytes of the strings among the call's results.
long long ResultBytes(lua_State * state, int results)
{
    long long bytes = 0;
    for (int i = lua_gettop(state) - results + 1; i <= lua_gettop(state); ++i) {
        bytes += lua_type(state, i) == LUA_TSTRING ? static_cast<long long>(lua_objlen(state, i)) : 0;
    }
    return bytes;
}

// A library function whose single call may take long (a collection, a large string or
// table) or whose work the count hook does not see (a coroutine that ends within the hook's
// interval): the limits are checked before each call and its work is counted. The function
// must use no upvalues, since it runs in this closure's place. One instance for each cost,
// so that a call pays only for what its cost needs.
template <CallCost cost>
int LimitedCall(lua_State * state)
{
    const auto function = reinterpret_cast<lua_CFunction>(lua_touserdata(state, lua_upvalueindex(1)));
    // A call whose work is all in what it reads or makes is checked once, after it: its
    // strings come from the allocator, which forces a check of its own long before one call
    // could hold the script for long.
    if (cost == CallCost::Made) {
        const int results = function(state);
        LuaWork::Count(state, ResultBytes(state, results));
        return results;
    }
    if (cost == CallCost::Read) {
        const int results = function(state);
        LuaMachine::CheckLimits(state, Length(state, 1) / LuaWork::c_UnitsPerInstruction);
        return results;
    }
    // What an insertion or a removal moves is counted, and checked, once it has moved it: a
    // check before it would see nothing that the one after does not.
    if (cost == CallCost::Inserted || cost == CallCost::Removed) {
        const long long promised = UnitsPromised(state, cost);
        const int results = function(state);
        LuaWork::Count(state, promised);
        return results;
    }
    LuaMachine::CheckLimits(state, cost == CallCost::Coroutine ? c_CountInterval : 0);
    const long long promised = UnitsPromised(state, cost);
    const int results = function(state);
    if (cost == CallCost::Joined) {
        LuaWork::Count(state, promised + ResultBytes(state, results));
    } else if (cost == CallCost::Protected) {
        LuaWork::Count(state, promised);
    }
    return results;
}

lua_CFunction LimitedCallOf(CallCost cost)
{
    switch (cost) {
    case CallCost::Checked: return &LimitedCall<CallCost::Checked>;
    case CallCost::Protected: return &LimitedCall<CallCost::Protected>;
    case CallCost::Coroutine: return &LimitedCall<CallCost::Coroutine>;
    case CallCost::Made: return &LimitedCall<CallCost::Made>;
    case CallCost::Joined: return &LimitedCall<CallCost::Joined>;
    case CallCost::Inserted: return &LimitedCall<CallCost::Inserted>;
    case CallCost::Removed: return &LimitedCall<CallCost::Removed>;
    case CallCost::Read: return &LimitedCall<CallCost::Read>;
    }
    return &LimitedCall<CallCost::Checked>;
}

void LimitFunction(lua_State * state, const char * table, const char * name, CallCost cost)
{
    lua_getfield(state, LUA_GLOBALSINDEX, table);
    lua_getfield(state, -1, name);
    const lua_CFunction function = lua_tocfunction(state, -1);
    lua_pop(state, 1);
    if (function) {
        lua_pushlightuserdata(state, reinterpret_cast<void *>(function));
        lua_pushcclosure(state, LimitedCallOf(cost), 1);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 1);
}

// string.rep as the string library's, counting every repetition and its bytes as it goes:
// one call may build a text as large as the memory limit, or repeat an empty one for long.
int Repeat(lua_State * state)
{
    std::size_t size = 0;
    const char * text = luaL_checklstring(state, 1, &size);
    int times = luaL_checkint(state, 2);
    LuaWork work(state);
    luaL_Buffer repeated;
    luaL_buffinit(state, &repeated);
    while (times-- > 0) {
        work.Add(size + 1);
        luaL_addlstring(&repeated, text, size);
    }
    work.Settle();
    luaL_pushresult(&repeated);
    return 1;
}

// table.maxn as the table library's, counting the keys it looks at.
int LargestIndex(lua_State * state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    lua_Number largest = 0;
    LuaWork work(state);
    lua_pushnil(state);
    while (lua_next(state, 1)) {
        work.Add(1LL);
        lua_pop(state, 1);
        if (lua_type(state, -1) == LUA_TNUMBER) {
            largest = std::max(largest, lua_tonumber(state, -1));
        }
    }
    work.Flush();
    lua_pushnumber(state, largest);
    return 1;
}

int CollectFunction(lua_State * state)
{
    static_cast<LuaFunction *>(lua_touserdata(state, 1))->~LuaFunction();
    return 0;
}

// Why a function failed: the message, or for a wrong argument its position and the expected
// type, which Lua turns into its own message.
struct CallFailure {
    std::string message;
    int argument = 0;
    const char * expectedType = "";
    bool quit = false;
};

// Runs the function with every C++ exception caught; false with the failure when one was.
bool CallCaught(lua_State * state, int & results, CallFailure & failure)
{
    auto & function = *static_cast<LuaFunction *>(lua_touserdata(state, lua_upvalueindex(1)));
    try {
        results = function(state);
        return true;
    } catch (const impl::QuitException &) {
        failure.quit = true;
        failure.message = "Quit requested.";
    } catch (const Exception & e) {
        failure.message = e.GetErrorMessage();
    } catch (const LuaError & e) {
        failure.message = e.what();
        failure.argument = e.GetArgumentPosition();
        failure.expectedType = e.GetExpectedType();
    } catch (const std::exception & e) {
        failure.message = e.what();
    }
    return false;
}

int Panic(lua_State * state)
{
    const char * message = lua_tostring(state, -1);
    std::cerr << "PANIC: unprotected error in call to Lua API (" << (message ? message : "?") << ")" << std::endl;
    return 0;
}

} // namespace

// Lua raises errors with longjmp, which must not pass a C++ frame that is being unwound or
// that holds objects to destroy: the error is raised only after the call's scope has ended.
int LuaMachine::CallFunction(lua_State * state)
{
    int results = 0;
    int argument = 0;
    const char * expectedType = "";
    {
        LuaMachine * machine = Find(state);
        const bool limited = machine->m_LimitMemory;
        machine->m_LimitMemory = false;
        CallFailure failure;
        const bool done = CallCaught(state, results, failure);
        machine->m_pBudget->EndHostCall();
        if (done) {
            machine->m_LimitMemory = limited;
            return results;
        }
        if (failure.quit) {
            lua_pushboolean(state, 1);
            lua_setfield(state, LUA_REGISTRYINDEX, c_QuitRequestedKey);
            // A script that catches the error must not run on while the game ends.
            machine->m_pBudget->Stop();
        }
        argument = failure.argument;
        expectedType = failure.expectedType;
        // The message is pushed with the memory limit still lifted: an error here would
        // leave the failure's strings undestroyed.
        if (argument == 0) {
            lua_pushlstring(state, failure.message.data(), failure.message.size());
        }
        machine->m_LimitMemory = limited;
    }
    // Lua names the function and the argument's actual type from the untouched stack.
    if (argument != 0) {
        return luaL_typerror(state, argument, expectedType);
    }
    return lua_error(state);
}

LuaMachine::LuaMachine() : m_pBudget(new ScriptBudget())
{
    m_State = lua_newstate(&Allocate, this);
    if (!m_State) {
        throw Exception("Lua initialization failed.");
    }
    lua_atpanic(m_State, &Panic);
    lua_gc(m_State, LUA_GCSTOP, 0);
    OpenLibraries();
    lua_gc(m_State, LUA_GCRESTART, 0);
    // Threads that the script makes inherit the hook.
    lua_sethook(m_State, &CountInstructions, LUA_MASKCOUNT, c_CountInterval);
}

void LuaMachine::OpenLibraries()
{
    static const luaL_Reg c_Libraries[] = {
        {"", luaopen_base},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
    };
    for (const luaL_Reg & library : c_Libraries) {
        lua_pushcfunction(m_State, library.func);
        lua_pushstring(m_State, library.name);
        lua_call(m_State, 1, 0);
    }
    // newproxy goes too: the __gc methods of its objects run with the count hook off.
    for (const char * name : {"dofile", "loadfile", "load", "newproxy"}) {
        lua_pushnil(m_State);
        lua_setglobal(m_State, name);
    }
    static const luaL_Reg c_Replaced[] = {
        {"loadstring", &LoadSourceText},
        {"xpcall", &CallWithHandler},
        {"collectgarbage", &CollectGarbage},
        {"print", &Print},
    };
    for (const luaL_Reg & function : c_Replaced) {
        lua_pushcfunction(m_State, function.func);
        lua_setglobal(m_State, function.name);
    }
    LuaPatterns::Register(m_State);
    LuaSort::Register(m_State);
    static const struct {
        const char * table;
        luaL_Reg function;
    } c_Counting[] = {{LUA_STRLIBNAME, {"rep", &Repeat}},
                      {LUA_TABLIBNAME, {"maxn", &LargestIndex}},
                      {LUA_COLIBNAME, {"resume", &ResumeCoroutine}},
                      {LUA_COLIBNAME, {"wrap", &WrapCoroutine}}};
    for (const auto & counting : c_Counting) {
        lua_getfield(m_State, LUA_GLOBALSINDEX, counting.table);
        lua_pushcfunction(m_State, counting.function.func);
        lua_setfield(m_State, -2, counting.function.name);
        lua_pop(m_State, 1);
    }
    // string.sub, upper, lower, reverse, byte and char, tostring and next stay Lua's own: what
    // one call reads is no longer than a string or a table that the state holds, which sets
    // how often the count hook checks, as for the operators, and what it makes comes from the
    // allocator, whose bytes count. string.rep counts its own work.
    static const struct {
        const char * table;
        const char * name;
        CallCost cost;
    } c_Limited[] = {
        {"_G", "collectgarbage", CallCost::Checked},   {"_G", "loadstring", CallCost::Checked},
        {"_G", "unpack", CallCost::Checked},           {"_G", "tonumber", CallCost::Read},
        {"_G", "print", CallCost::Checked},
        {"_G", "pcall", CallCost::Protected},          {"_G", "xpcall", CallCost::Protected},
        {"string", "format", CallCost::Made},          {"string", "dump", CallCost::Made},
        {"table", "concat", CallCost::Joined},         {"table", "insert", CallCost::Inserted},
        {"table", "remove", CallCost::Removed},        {"table", "sort", CallCost::Checked},
        {"table", "maxn", CallCost::Checked},          {"table", "foreach", CallCost::Checked},
        {"table", "foreachi", CallCost::Checked},      {"coroutine", "create", CallCost::Coroutine},
        {"coroutine", "wrap", CallCost::Coroutine},
    };
    for (const auto & function : c_Limited) {
        LimitFunction(m_State, function.table, function.name, function.cost);
    }
}

LuaMachine::~LuaMachine()
{
    lua_close(m_State);
}

void * LuaMachine::Allocate(void * machine, void * block, std::size_t oldSize, std::size_t newSize)
{
    auto & self = *static_cast<LuaMachine *>(machine);
    if (newSize == 0) {
        if (block && LuaHeldBlocks::IsTracked(oldSize)) {
            self.m_HeldBlocks.Remove(block);
        }
        std::free(block);
        self.m_MemoryUse -= static_cast<long long>(oldSize);
        self.m_pBudget->AddMemory(-static_cast<long long>(oldSize));
        return nullptr;
    }
    const long long growth = static_cast<long long>(newSize) - static_cast<long long>(oldSize);
    // Lua counts on a block that shrinks never failing.
    if (growth > 0 && self.m_LimitMemory && !self.m_pBudget->MayGrow(growth)) {
        return nullptr;
    }
    // A tracked block is noted anew once it has moved or grown, and again as it was when it
    // could not.
    const bool tracked = block && LuaHeldBlocks::IsTracked(oldSize);
    if (tracked) {
        self.m_HeldBlocks.Remove(block);
    }
    void * moved = std::realloc(block, newSize);
    if (!moved) {
        if (tracked) {
            self.m_HeldBlocks.Add(block, oldSize);
        }
        return nullptr;
    }
    self.m_MemoryUse += growth;
    self.m_pBudget->AddMemory(growth);
    if (LuaHeldBlocks::IsTracked(newSize)) {
        self.m_HeldBlocks.Add(moved, newSize);
        // The next instruction looks at the block once Lua has filled it: a heavy one makes the
        // running thread check as often as it now needs.
        if (self.m_Running) {
            self.ShortenInterval(self.m_Running, 1);
        }
    }
    // Making a block is work that the instruction that asked for it did: '..' copies its
    // parts into the result. Past so many bytes the running thread checks at once.
    if (growth > 0 && self.m_Running) {
        self.m_Allocated += static_cast<std::size_t>(growth);
        if (self.m_Allocated >= c_AllocatedPerCheck) {
            self.ShortenInterval(self.m_Running, 1);
        }
    }
    return moved;
}

int LuaMachine::CheckInterval()
{
    m_HeldBlocks.Classify();
    const std::size_t heaviest = m_HeldBlocks.HeaviestBound();
    if (heaviest == 0) {
        return c_CountInterval;
    }
    return static_cast<int>(std::clamp<std::size_t>(c_OperandBytesPerCheck / heaviest, 1, c_CountInterval));
}

void LuaMachine::ShortenInterval(lua_State * thread, int interval) const
{
    // Setting the hook is a store of its fields, which is safe even inside an allocation.
    if (lua_gethookcount(thread) > interval) {
        lua_sethook(thread, &CountInstructions, LUA_MASKCOUNT, interval);
    }
}

int LuaMachine::LoadScript(const std::string & script, const std::string & name)
{
    // Lua shows a chunk name that begins with "=" as it stands.
    const std::string chunk = name.empty() ? c_ChunkName : "=" + name;
    // Only source text: a precompiled chunk would run its bytecode unchecked.
    if (!script.empty() && script[0] == LUA_SIGNATURE[0]) {
        lua_pushfstring(m_State, "%s: precompiled chunks are not accepted", name.empty() ? c_ChunkName : name.c_str());
        return LUA_ERRSYNTAX;
    }
    return LuaCompiler::Load(m_State, script.data(), script.size(), chunk.c_str());
}

bool LuaMachine::Create(const std::string & script, RefCounterPtr<LuaMachine> & out, std::string * error,
                        const std::string & name)
{
    RefCounterPtr<LuaMachine> machine(new LuaMachine());
    machine->m_Name = name;
    if (machine->LoadScript(script, name) != 0) {
        if (error) {
            *error = lua_tostring(machine->m_State, -1);
        }
        lua_pop(machine->m_State, 1);
        return false;
    }
    out = machine;
    return true;
}

bool LuaMachine::CheckSyntax(const std::string & script, std::string * error)
{
    RefCounterPtr<LuaMachine> machine;
    return Create(script, machine, error);
}

void LuaMachine::SetBudget(ScriptBudget & budget)
{
    m_pBudget->AddMemory(-m_MemoryUse);
    m_pBudget = &budget;
    m_pBudget->AddMemory(m_MemoryUse);
}

LuaMachine * LuaMachine::Find(lua_State * state)
{
    void * machine = nullptr;
    lua_getallocf(state, &machine);
    return static_cast<LuaMachine *>(machine);
}

LuaMachine * LuaMachine::FromState(lua_State * state)
{
    void * machine = nullptr;
    return lua_getallocf(state, &machine) == &Allocate ? static_cast<LuaMachine *>(machine) : nullptr;
}

void LuaMachine::BeginWait(lua_State * state)
{
    Find(state)->m_pBudget->BeginWait();
}

void LuaMachine::ResetInstructionCount(lua_State * state)
{
    LuaMachine * machine = Find(state);
    machine->m_pBudget->NewTurn();
    machine->m_TraceBytes = 0;
}

void LuaMachine::StopScripts(lua_State * state)
{
    Find(state)->m_pBudget->Stop();
}

void LuaMachine::CountInstructions(lua_State * state, lua_Debug * /*where*/)
{
    LuaMachine * machine = Find(state);
    {
        ScriptBudget & budget = *machine->m_pBudget;
        const int interval = lua_gethookcount(state);
        // What the allocator handed out since is work too: the bytes that '..' or a library
        // function copied into the strings it made. It is weighed lightly, as the buffers of
        // a long result are made many times over while it grows.
        budget.Count(interval + static_cast<long long>(machine->m_Allocated / c_AllocatedBytesPerInstruction));
        machine->m_Allocated = 0;
        // The interval was chosen so that the work since the last call is worth reading the
        // clocks for.
        const std::string what = budget.LimitPassed();
        if (what.empty()) {
            // Blocks may have come or gone since: the interval follows the heaviest held.
            const int next = machine->CheckInterval();
            if (next != interval) {
                lua_sethook(state, &CountInstructions, LUA_MASKCOUNT, next);
            }
            return;
        }
        RaiseLimit(state, *machine, what, 0);
    }
    // Raised only after the message's scope has ended: lua_error leaves by longjmp.
    lua_error(state);
}

void LuaMachine::CheckLimits(lua_State * state, long long instructions)
{
    LuaMachine * machine = Find(state);
    if (!machine->m_pBudget->IsCheckDue(std::max(instructions, 0LL))) {
        return;
    }
    {
        const std::string what = machine->m_pBudget->LimitPassed();
        if (what.empty()) {
            return;
        }
        RaiseLimit(state, *machine, what, 1);
    }
    lua_error(state);
}

void LuaMachine::RaiseLimit(lua_State * state, LuaMachine & machine, std::string what, int level)
{
    // The hook's own check is about the running function, a library function's about its
    // caller. Memory is the whole budget's, and is named as Lua names it.
    lua_Debug where;
    if (machine.m_pBudget->IsMemoryRefused()) {
        what = machine.NamedMessage(what);
    } else if (lua_getstack(state, level, &where) && lua_getinfo(state, "Sl", &where) && where.currentline > 0) {
        what = std::string(where.short_src) + ":" + std::to_string(where.currentline) + ": " + what;
    }
    // From here every instruction raises the error again, so that a script cannot catch it
    // with pcall and go on looping: it unwinds to the machine's caller.
    lua_sethook(state, &CountInstructions, LUA_MASKCOUNT, 1);
    // The message is pushed with the memory limit lifted: an error here would leave the
    // string undestroyed.
    const bool limited = machine.m_LimitMemory;
    machine.m_LimitMemory = false;
    lua_pushlstring(state, what.data(), what.size());
    machine.m_LimitMemory = limited;
}

namespace {

const char * const c_CoroutineStates[] = {"running", "suspended", "normal", "dead"};
enum { Running, Suspended, Normal, Dead };

// What coroutine.status tells of the thread, seen from the state.
int CoroutineState(lua_State * state, lua_State * thread)
{
    if (state == thread) {
        return Running;
    }
    switch (lua_status(thread)) {
    case LUA_YIELD: return Suspended;
    case 0: {
        lua_Debug frame;
        if (lua_getstack(thread, 0, &frame) > 0) {
            return Normal;
        }
        return lua_gettop(thread) == 0 ? Dead : Suspended;
    }
    default: return Dead;
    }
}

} // namespace

int LuaMachine::Resume(lua_State * state, lua_State * thread, int arguments)
{
    const int status = CoroutineState(state, thread);
    if (!lua_checkstack(thread, arguments)) {
        luaL_error(state, "too many arguments to resume");
    }
    if (status != Suspended) {
        lua_pushfstring(state, "cannot resume %s coroutine", c_CoroutineStates[status]);
        return -1;
    }
    lua_xmove(state, thread, arguments);
    lua_setlevel(state, thread);
    ShortenInterval(thread, CheckInterval());
    lua_State * const resumer = m_Running;
    m_Running = thread;
    const int result = lua_resume(thread, arguments);
    m_Running = resumer;
    if (result != 0 && result != LUA_YIELD) {
        lua_xmove(thread, state, 1);
        return -1;
    }
    const int results = lua_gettop(thread);
    if (!lua_checkstack(state, results + 1)) {
        luaL_error(state, "too many results to resume");
    }
    lua_xmove(thread, state, results);
    return results;
}

int LuaMachine::ResumeCoroutine(lua_State * state)
{
    lua_State * thread = lua_tothread(state, 1);
    luaL_argcheck(state, thread, 1, "coroutine expected");
    const int results = Find(state)->Resume(state, thread, lua_gettop(state) - 1);
    lua_pushboolean(state, results >= 0);
    lua_insert(state, results >= 0 ? -(results + 1) : -2);
    return results >= 0 ? results + 1 : 2;
}

int LuaMachine::CallWrapped(lua_State * state)
{
    lua_State * thread = lua_tothread(state, lua_upvalueindex(1));
    const int results = Find(state)->Resume(state, thread, lua_gettop(state));
    if (results >= 0) {
        return results;
    }
    if (lua_isstring(state, -1)) {
        luaL_where(state, 1);
        lua_insert(state, -2);
        lua_concat(state, 2);
    }
    return lua_error(state);
}

int LuaMachine::WrapCoroutine(lua_State * state)
{
    lua_State * thread = lua_newthread(state);
    luaL_argcheck(state, lua_isfunction(state, 1) && !lua_iscfunction(state, 1), 1, "Lua function expected");
    lua_pushvalue(state, 1);
    lua_xmove(state, thread, 1);
    lua_pushcclosure(state, &CallWrapped, 1);
    return 1;
}

void LuaMachine::Trace(lua_State * state, const char * text, std::size_t size)
{
    LuaMachine * machine = Find(state);
    if (machine->m_TraceBytes >= c_TraceLimit || !ScriptLogShare::Admit(std::min(size, c_TraceLimit) + 1)) {
        return;
    }
    const std::size_t room = c_TraceLimit - machine->m_TraceBytes;
    const std::size_t kept = std::min(size, room);
    // The line end counts too, so that empty lines cannot go on for ever.
    machine->m_TraceBytes += kept + 1;
    std::string line(text, kept);
    if (kept < size) {
        machine->m_TraceBytes = c_TraceLimit;
        line += c_TraceCutNote;
    }
    line += '\n';
    WriteTrace(line);
}

void LuaMachine::PushFunction(lua_State * state, const char * name, const ScriptSignature & signature,
                              HostFunction function)
{
    LuaFunction gated = HostFunctionGate::Wrap(name, signature, std::move(function));
    if (!FromState(state)) {
        HostFunctionGate::PushUnbudgeted(state, std::move(gated));
        return;
    }
    void * memory = lua_newuserdata(state, sizeof(LuaFunction));
    new (memory) LuaFunction(std::move(gated));
    if (luaL_newmetatable(state, c_FunctionMetatable)) {
        lua_pushcfunction(state, &CollectFunction);
        lua_setfield(state, -2, "__gc");
    }
    lua_setmetatable(state, -2);
    lua_pushcclosure(state, &CallFunction, 1);
}

void LuaMachine::RegisterFunction(const std::string & name, const ScriptSignature & signature, HostFunction function)
{
    lua_pushlstring(m_State, name.data(), name.size());
    PushFunction(m_State, name.c_str(), signature, std::move(function));
    lua_rawset(m_State, LUA_GLOBALSINDEX);
}

void LuaMachine::SetGlobal(lua_State * state, const char * name)
{
    lua_pushcfunction(state, [](lua_State * called) {
        lua_settable(called, LUA_GLOBALSINDEX);
        return 0;
    });
    lua_insert(state, -2);
    lua_pushstring(state, name);
    lua_insert(state, -2);
    LuaMachine * machine = Find(state);
    std::string message;
    const bool done = machine->CallProtected(state, 2, 0, message);
    machine->FinishCall(done, message, nullptr);
    if (!done) {
        throw LuaError(message);
    }
}

bool LuaMachine::TakeQuitRequest()
{
    lua_getfield(m_State, LUA_REGISTRYINDEX, c_QuitRequestedKey);
    const bool requested = lua_toboolean(m_State, -1) != 0;
    lua_pop(m_State, 1);
    lua_pushnil(m_State);
    lua_setfield(m_State, LUA_REGISTRYINDEX, c_QuitRequestedKey);
    return requested;
}

bool LuaMachine::CallProtected(lua_State * thread, int arguments, int results, std::string & message)
{
    ScriptBudget & budget = *m_pBudget;
    m_BudgetSpent = false;
    if (!budget.Enter()) {
        lua_pop(thread, arguments + 1);
        message = NamedMessage("script calls nested more than " + std::to_string(ScriptBudget::c_DepthLimit) +
                               " deep in the engine");
        return false;
    }
    const bool outerLimit = m_LimitMemory;
    m_LimitMemory = true;
    lua_State * const caller = m_Running;
    m_Running = thread;
    // The engine may have made long strings since the thread last ran.
    ShortenInterval(thread, CheckInterval());
    const int status = lua_pcall(thread, arguments, results, 0);
    m_Running = caller;
    m_LimitMemory = outerLimit;
    budget.Leave();
    // Setting the hook restarts its count: done after every call, the instructions of calls
    // shorter than the interval were never counted, and a chain of hooks and snippets
    // entering one another, each a few instructions long, ran without limit. The interval
    // is restored only where a passed limit shortened it.
    const int interval = CheckInterval();
    if (lua_gethookcount(thread) != interval) {
        lua_sethook(thread, &CountInstructions, LUA_MASKCOUNT, interval);
    }
    if (status == 0) {
        return true;
    }
    m_BudgetSpent = status == LUA_ERRMEM || !budget.SpentMessage().empty();
    if (m_BudgetSpent && budget.IsFramesPassed()) {
        budget.ClearFramesPassed();
    }
    message = ErrorMessage(thread, status);
    lua_pop(thread, 1);
    // Lua does not collect when an allocation fails: what the failed call left is garbage
    // that would fail the next call at once.
    if (budget.IsMemoryRefused() || status == LUA_ERRMEM) {
        budget.ClearMemoryRefusal();
        lua_gc(m_State, LUA_GCCOLLECT, 0);
    }
    return false;
}

bool LuaMachine::RefuseSpent(int arguments, std::string & message)
{
    const std::string spent = m_pBudget->SpentBeforeCall();
    if (spent.empty()) {
        return false;
    }
    lua_pop(m_State, arguments + 1);
    m_BudgetSpent = true;
    message = NamedMessage(spent);
    if (m_pBudget->IsFramesPassed()) {
        m_pBudget->ClearFramesPassed();
    }
    return true;
}

std::string LuaMachine::NamedMessage(const std::string & what) const
{
    const std::string name = m_Name.empty() ? "[string \"" + std::string(c_ChunkName) + "\"]" : m_Name;
    return name + ": " + what;
}

std::string LuaMachine::ErrorMessage(lua_State * thread, int status) const
{
    return CutText(RawErrorMessage(thread, status), c_MessageLimit, c_MessageLines);
}

std::string LuaMachine::RawErrorMessage(lua_State * thread, int status) const
{
    if (status == LUA_ERRMEM) {
        return NamedMessage(m_pBudget->MemoryMessage());
    }
    // A script may raise any value; only strings and numbers have a text, and a table's
    // __tostring is script code that is not run here.
    if (!lua_isstring(thread, -1)) {
        return NamedMessage(std::string("error object is a ") + luaL_typename(thread, -1) + " value");
    }
    const std::string message = lua_tostring(thread, -1);
    const bool bare = status == LUA_ERRERR || std::any_of(std::begin(c_BareErrors), std::end(c_BareErrors),
                                                          [&message](const char * error) { return message == error; });
    return bare ? NamedMessage(message) : message;
}

void LuaMachine::FinishCall(bool done, const std::string & message, std::string * error)
{
    if (TakeQuitRequest()) {
        throw impl::QuitException();
    }
    if (!done && error) {
        *error = message;
    }
}

bool LuaMachine::Execute(int results, std::string * error)
{
    if (m_Executing) {
        return false;
    }
    // The script is consumed by its run; calling below an empty stack would corrupt the state.
    if (lua_gettop(m_State) == 0) {
        if (error) {
            *error = c_NothingToCallMessage;
        }
        return false;
    }
    m_Executing = true;
    std::string message;
    const bool done = !RefuseSpent(0, message) && CallProtected(m_State, 0, results, message);
    m_Executing = false;
    FinishCall(done, message, error);
    return done;
}

bool LuaMachine::Call(int arguments, int results, std::string * error)
{
    std::string message;
    const bool done = !RefuseSpent(arguments, message) && CallProtected(m_State, arguments, results, message);
    FinishCall(done, message, error);
    return done;
}

namespace {

constexpr char c_SnippetMarker[] = "--[[snippet";
constexpr size_t c_SnippetMarkerSize = sizeof(c_SnippetMarker) - 1;
constexpr char c_Spacing[] = " \t\n";

// The end of a snippet's body: the "]]" that closes more long brackets than were opened
// after start, else the end of the text.
size_t FindSnippetEnd(const std::string & script, size_t start)
{
    int depth = 0;
    size_t i = start;
    while (i + 1 < script.size()) {
        if (script[i] == '[' && script[i + 1] == '[') {
            ++depth;
            i += 2;
        } else if (script[i] == ']' && script[i + 1] == ']') {
            if (depth == 0) {
                return i;
            }
            --depth;
            i += 2;
        } else {
            ++i;
        }
    }
    return script.size();
}

} // namespace

bool ExtractLuaSnippet(const std::string & name, const std::string & script, std::string & snippet)
{
    size_t marker = script.find(c_SnippetMarker);
    while (marker != std::string::npos) {
        const size_t nameStart = script.find_first_not_of(c_Spacing, marker + c_SnippetMarkerSize);
        if (nameStart == std::string::npos) {
            return false;
        }
        size_t nameEnd = script.find_first_of(c_Spacing, nameStart);
        if (nameEnd == std::string::npos) {
            nameEnd = script.size();
        }
        std::string token = script.substr(nameStart, nameEnd - nameStart);
        // A header line with a CR LF line end leaves the CR on the name.
        if (!token.empty() && token.back() == '\r') {
            token.pop_back();
        }
        if (token == name) {
            snippet = script.substr(nameEnd, FindSnippetEnd(script, nameEnd) - nameEnd);
            return true;
        }
        marker = script.find(c_SnippetMarker, nameStart + 1);
    }
    return false;
}

} // namespace zyn
