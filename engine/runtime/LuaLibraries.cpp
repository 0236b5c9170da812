#include "engine/runtime/LuaLibraries.h"

#include "engine/runtime/LuaCompiler.h"
#include "engine/runtime/LuaCoroutines.h"
#include "engine/runtime/LuaFormat.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/LuaPatterns.h"
#include "engine/runtime/LuaSort.h"
#include "engine/runtime/LuaStackBound.h"
#include "engine/runtime/LuaWork.h"

#include <lua5.1/lua.hpp>

#include <ctype.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zyn {
namespace {

// The base library's loaders that read files (dofile, loadfile) or take a reader function
// (load) go; loadstring stays for source text. Precompiled chunks are refused because Lua
// 5.1 runs their bytecode unchecked, which lets a script read and write the interpreter's
// memory.
int LoadSourceText(lua_State * state)
{
    // The compiler nests on the C stack as deep as the text's own nesting.
    LuaStackBound::Check(state);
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
    // A stop is the script's error, not an answer of loadstring that it could go on from.
    if (status == LUA_ERRRUN) {
        return lua_error(state);
    }
    LuaWork::Count(state, work);
    if (status != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

// pcall as the base library's, but a stop of the state's scripts (a passed limit, the end of
// the game) that the call ended with is raised again: it cannot be held.
int ProtectedCall(lua_State * state)
{
    LuaStackBound::Check(state);
    luaL_checkany(state, 1);
    const int status = lua_pcall(state, lua_gettop(state) - 1, LUA_MULTRET, 0);
    if (status != 0) {
        LuaMachine::RaiseIfStopped(state);
    }
    lua_pushboolean(state, status == 0);
    lua_insert(state, 1);
    return lua_gettop(state);
}

// xpcall, with the handler called once the failed call has unwound. Lua runs a handler at the
// point of the error with the count hook off, where a handler that loops could never be
// stopped; without the debug library a handler has nothing to see there anyway. A handler
// that fails, or is not a function, fails the handling as in Lua's own: the answer is false
// and "error in error handling". A limit that the handler passed is raised again by the
// checks after the call; a stop of the state's scripts is raised again, as by pcall, without
// calling the handler.
int CallWithHandler(lua_State * state)
{
    LuaStackBound::Check(state);
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_insert(state, 1);
    if (lua_pcall(state, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(state, 1);
        lua_replace(state, 1);
        return lua_gettop(state);
    }
    LuaMachine::RaiseIfStopped(state);
    lua_pushboolean(state, 0);
    lua_insert(state, 1);
    // Lua calls only a function as the handler: a table with __call is none.
    if (!lua_isfunction(state, 2) || lua_pcall(state, 1, 1, 0) != 0) {
        LuaMachine::RaiseIfStopped(state);
        lua_settop(state, 1);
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
    // The line's buffer stays on the C stack while tostring runs script code.
    LuaStackBound::Check(state);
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

// What a library function's call counts towards the instruction limit. Time needs no check
// around a call: the clock interrupts at its end, and a refused allocation inside a protected
// call interrupts too.
enum class CallCost {
    // A coroutine's start, which counts at least the count hook's interval: one that ends
    // sooner never reaches the hook.
    Coroutine,
    // The bytes of the strings it makes (table.concat's too), counted after the call.
    Made,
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
    case CallCost::Read: return Length(state, 1);
    default: return 0;
    }
}

// The bytes of the strings among the call's results.
long long ResultBytes(lua_State * state, int results)
{
    long long bytes = 0;
    const int top = lua_gettop(state);
    for (int i = top - results + 1; i <= top; ++i) {
        bytes += lua_type(state, i) == LUA_TSTRING ? static_cast<long long>(lua_objlen(state, i)) : 0;
    }
    return bytes;
}

// The library functions that LimitedCall wraps, each in a slot of its own. They are Lua's own
// (wrap the engine's), the same in every state, so that a slot holds what every state put
// there; reading it costs a wrapped call less than reading an upvalue of the closure would.
enum class Wrapped { Tonumber, Dump, Concat, Insert, Remove, Create, Wrap, Count };
std::atomic<lua_CFunction> s_Wrapped[static_cast<int>(Wrapped::Count)];

// A library function whose single call may do much work that the count hook does not see (a
// large string or table, a coroutine that ends within the hook's interval): its work is
// counted towards the instruction limit. The function must use no upvalues, since it runs in
// this function's place. One instance for each function, so that a call pays only for what
// its cost needs.
template <CallCost cost, Wrapped wrapped>
int LimitedCall(lua_State * state)
{
    const lua_CFunction function = s_Wrapped[static_cast<int>(wrapped)].load(std::memory_order_relaxed);
    if (cost == CallCost::Coroutine) {
        LuaMachine::CheckLimits(state, LuaMachine::c_CountInterval);
        return function(state);
    }
    // What a call makes, joins or moves is counted once it has done it; a little of it is
    // worth less than the check.
    const long long promised = UnitsPromised(state, cost);
    const int results = function(state);
    const long long units = promised + (cost == CallCost::Made ? ResultBytes(state, results) : 0);
    LuaWork::CountUnlessSmall(state, units);
    return results;
}

// Puts LimitedCall in the place of the library function table.name.
void LimitFunction(lua_State * state, const char * table, const char * name, Wrapped wrapped, lua_CFunction call)
{
    lua_getfield(state, LUA_GLOBALSINDEX, table);
    lua_getfield(state, -1, name);
    const lua_CFunction function = lua_tocfunction(state, -1);
    lua_pop(state, 1);
    if (function) {
        s_Wrapped[static_cast<int>(wrapped)].store(function, std::memory_order_relaxed);
        lua_pushcfunction(state, call);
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

// string.upper, lower and reverse as the string library's, counting the bytes they make as
// they make them: one call may map a text of tens of megabytes, and the clock's interrupt is
// taken within it rather than at its end. A Map gives the byte that goes at an index of the
// result.
template <class Map>
int MapBytes(lua_State * state)
{
    constexpr std::size_t c_Stretch = 4096;
    std::size_t size = 0;
    const char * text = luaL_checklstring(state, 1, &size);
    const Map map;
    LuaWork work(state);
    luaL_Buffer made;
    luaL_buffinit(state, &made);
    for (std::size_t begin = 0; begin < size; begin += c_Stretch) {
        const std::size_t end = std::min(size, begin + c_Stretch);
        work.Add(end - begin);
        for (std::size_t index = begin; index < end; ++index) {
            luaL_addchar(&made, map(text, size, index));
        }
    }
    work.Settle();
    luaL_pushresult(&made);
    return 1;
}

// toupper and tolower of the current locale, as the string library uses them, through the
// C library's tables: in C++ each call of toupper or tolower is a call into the library, which
// would take longer than the rest of the work on a short text.
struct Upper {
    const std::int32_t * table = *__ctype_toupper_loc();
    char operator()(const char * text, std::size_t, std::size_t index) const
    {
        return static_cast<char>(table[static_cast<unsigned char>(text[index])]);
    }
};

struct Lower {
    const std::int32_t * table = *__ctype_tolower_loc();
    char operator()(const char * text, std::size_t, std::size_t index) const
    {
        return static_cast<char>(table[static_cast<unsigned char>(text[index])]);
    }
};

struct Reversed {
    char operator()(const char * text, std::size_t size, std::size_t index) const { return text[size - 1 - index]; }
};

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

// Lua's string table doubles when it is full and halves after a collection that leaves it less
// than a quarter full. The engine's states hold far fewer strings than Lua's own interpreter,
// which opens io, os, package and debug besides: a script that made short strings one after
// another filled the table within each collection and left it below a quarter at the end, so
// that it was resized, every string in it moved, hundreds of times a second, which cost such a
// script a fifth of its time. Strings kept in the registry hold the table at the size that the
// churn of a small state needs. They are few enough that a new state's strings, its libraries'
// two hundred names and these, fit within the table's first 256 slots: past them it doubles,
// and every collection sweeps every slot, which cost a script that makes coroutines, each a
// few blocks that are soon garbage, a tenth of its time.
void ReserveStringTable(lua_State * state)
{
    constexpr int c_Kept = 48;
    lua_createtable(state, c_Kept, 0);
    for (int i = 1; i <= c_Kept; ++i) {
        lua_pushfstring(state, "#%d", i);
        lua_rawseti(state, -2, i);
    }
    lua_setfield(state, LUA_REGISTRYINDEX, "zyn.KeptStrings");
}

} // namespace

void LuaLibraries::Open(lua_State * state)
{
    static const luaL_Reg c_Libraries[] = {
        {"", luaopen_base},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
    };
    for (const luaL_Reg & library : c_Libraries) {
        lua_pushcfunction(state, library.func);
        lua_pushstring(state, library.name);
        lua_call(state, 1, 0);
    }
    // newproxy goes too: the __gc methods of its objects run with the count hook off.
    for (const char * name : {"dofile", "loadfile", "load", "newproxy"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    static const luaL_Reg c_Replaced[] = {
        {"loadstring", &LoadSourceText},
        {"pcall", &ProtectedCall},
        {"xpcall", &CallWithHandler},
        {"collectgarbage", &CollectGarbage},
        {"print", &Print},
    };
    for (const luaL_Reg & function : c_Replaced) {
        lua_pushcfunction(state, function.func);
        lua_setglobal(state, function.name);
    }
    LuaFormat::Register(state);
    LuaPatterns::Register(state);
    LuaSort::Register(state);
    LuaCoroutines::Register(state);
    static const struct {
        const char * table;
        luaL_Reg function;
    } c_Counting[] = {
        {LUA_STRLIBNAME, {"rep", &Repeat}},
        {LUA_STRLIBNAME, {"upper", &MapBytes<Upper>}},
        {LUA_STRLIBNAME, {"lower", &MapBytes<Lower>}},
        {LUA_STRLIBNAME, {"reverse", &MapBytes<Reversed>}},
        {LUA_TABLIBNAME, {"maxn", &LargestIndex}},
    };
    for (const auto & counting : c_Counting) {
        lua_getfield(state, LUA_GLOBALSINDEX, counting.table);
        lua_pushcfunction(state, counting.function.func);
        lua_setfield(state, -2, counting.function.name);
        lua_pop(state, 1);
    }
    // string.dump counts the bytes it makes, as string.format does (LuaFormat): a result that
    // the state already holds is not allocated again, so the allocator does not see it. sub,
    // byte and char, tostring and next stay Lua's own: one call reads no more than a string or
    // a table that the state holds, and the clock's interrupt comes at its end as at the end of
    // an operator's. string.rep, upper, lower and reverse count their own work.
    static const struct {
        const char * table;
        const char * name;
        Wrapped wrapped;
        lua_CFunction call;
    } c_Limited[] = {
        {"_G", "tonumber", Wrapped::Tonumber, &LimitedCall<CallCost::Read, Wrapped::Tonumber>},
        {"string", "dump", Wrapped::Dump, &LimitedCall<CallCost::Made, Wrapped::Dump>},
        {"table", "concat", Wrapped::Concat, &LimitedCall<CallCost::Made, Wrapped::Concat>},
        {"table", "insert", Wrapped::Insert, &LimitedCall<CallCost::Inserted, Wrapped::Insert>},
        {"table", "remove", Wrapped::Remove, &LimitedCall<CallCost::Removed, Wrapped::Remove>},
        {"coroutine", "create", Wrapped::Create, &LimitedCall<CallCost::Coroutine, Wrapped::Create>},
        {"coroutine", "wrap", Wrapped::Wrap, &LimitedCall<CallCost::Coroutine, Wrapped::Wrap>},
    };
    for (const auto & function : c_Limited) {
        LimitFunction(state, function.table, function.name, function.wrapped, function.call);
    }
    ReserveStringTable(state);
}

} // namespace zyn
