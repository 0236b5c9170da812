// Runs the pattern functions of the script machine (find, match, gmatch, gsub with a string,
// a function and a table) on a fuzzed text, pattern and replacement, the input's parts split
// at NUL bytes, under small script limits, and compares every result with Lua 5.1's own
// string library run on the same arguments. Errors are fine; crashes, hangs and any other
// answer than Lua's are not. Calls that the machine refuses (its limits, patterns nested
// deeper than it takes) are not compared.
#include "FuzzDataFolder.h"
#include "FuzzSupport.h"

#include "engine/runtime/LuaMachine.h"

#include <lua5.1/lua.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Every call is protected, so that its error is a result too; gmatch stops after 100 matches.
const char c_Calls[] = R"(
local s, p, r = ...
local out = {}
local function put(...)
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    out[#out + 1] = type(v) .. ':' .. tostring(v)
  end
  out[#out + 1] = '|'
end
put(pcall(string.find, s, p)) put(pcall(string.find, s, p, -3)) put(pcall(string.find, s, p, 2, true))
put(pcall(string.match, s, p)) put(pcall(string.match, s, p, 2))
put(pcall(string.gsub, s, p, r)) put(pcall(string.gsub, s, p, r, 2))
put(pcall(string.gsub, s, p, function(a, b) return b end))
put(pcall(string.gsub, s, p, {a = 'A', [''] = false}))
put(pcall(function()
  local n = 0
  for a, b in string.gmatch(s, p) do
    n = n + 1
    put(a, b)
    if n == 100 then break end
  end
end))
return table.concat(out, ' ')
)";

constexpr long long c_InstructionLimit = 1000000;
constexpr long long c_MemoryLimit = 16LL << 20;

void PushArguments(lua_State * state, const std::string & text, const std::string & pattern,
                   const std::string & replacement)
{
    lua_pushlstring(state, text.data(), text.size());
    lua_pushlstring(state, pattern.data(), pattern.size());
    lua_pushlstring(state, replacement.data(), replacement.size());
}

// The calls' answers in Lua 5.1's own string library.
std::string LuasOwn(const std::string & text, const std::string & pattern, const std::string & replacement)
{
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    luaL_openlibs(state.get());
    // Named as the machine names its chunk, so that errors raised in the chunk read alike.
    zyn::fuzz::Check(luaL_loadbuffer(state.get(), c_Calls, sizeof(c_Calls) - 1, "=patterns") == 0);
    PushArguments(state.get(), text, pattern, replacement);
    zyn::fuzz::Check(lua_pcall(state.get(), 3, 1, 0) == 0);
    return lua_tostring(state.get(), -1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::QuietLog();
    std::string rest(reinterpret_cast<const char *>(data), size);
    const std::string text = fuzz::TakePart(rest);
    const std::string pattern = fuzz::TakePart(rest);
    const std::string replacement = rest;

    zyn::RefCounterPtr<zyn::LuaMachine> machine;
    zyn::fuzz::Check(zyn::LuaMachine::Create(c_Calls, machine, nullptr, "patterns"));
    machine->SetInstructionLimit(c_InstructionLimit);
    machine->SetMemoryLimit(c_MemoryLimit);
    lua_State * state = *machine;
    PushArguments(state, text, pattern, replacement);
    std::string error;
    // The chunk lies below its arguments: called rather than executed.
    if (!machine->Call(3, 1, &error)) {
        return 0;
    }
    const std::string ours = lua_tostring(state, -1);
    if (ours.find("pattern too complex") != std::string::npos) {
        return 0;
    }
    const std::string theirs = LuasOwn(text, pattern, replacement);
    if (ours != theirs) {
        std::fprintf(stderr, "ours:   %s\ntheirs: %s\n", ours.c_str(), theirs.c_str());
        std::abort();
    }
    return 0;
}
