// Compiles a fuzzed text in a script machine, whose compiler first scans the text for what would
// hold Lua's compiler (LuaCompiler), and in Lua 5.1's own compiler, and compares the two. The
// input's parts, split at its first two NUL bytes, are a head, a part that is repeated 501
// times and a tail, so that a short input reaches the scan's bounds (an input without a NUL byte
// is the text itself). The machine accepts what Lua's own accepts, and refuses with Lua's own
// message what it refuses, unless the scan refused the text for its bounds, which Lua's own
// compiler does not know. Crashes, reads past the text and any other answer are faults.
#include "FuzzSupport.h"

#include "engine/runtime/LuaCompiler.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/StringUtils.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int c_Repeats = 501;
// Texts up to this size: enough for every bound, small enough that Lua's own compiler ends each
// well within the machine's time limit.
constexpr std::size_t c_MostBytes = 1 << 16;

// The text that the input stands for, within c_MostBytes.
std::string TextOf(const std::string & input)
{
    const std::size_t first = input.find('\0');
    if (first == std::string::npos) {
        return input;
    }
    const std::size_t second = input.find('\0', first + 1);
    const std::size_t middleEnd = second == std::string::npos ? input.size() : second;
    const std::string middle = input.substr(first + 1, middleEnd - first - 1);
    std::string text = input.substr(0, first);
    const std::size_t room = c_MostBytes - std::min(text.size(), c_MostBytes);
    const std::size_t repeats = middle.empty() ? 0 : std::min<std::size_t>(c_Repeats, room / middle.size());
    for (std::size_t i = 0; i < repeats; ++i) {
        text += middle;
    }
    if (second != std::string::npos) {
        text += input.substr(second + 1);
    }
    return text;
}

// Whether the message is one of the scan's refusals rather than the compiler's.
bool IsBoundRefusal(const std::string & message)
{
    return message.find(": more than " + std::to_string(zyn::LuaCompiler::c_ChainLimit) + " ") != std::string::npos;
}

// Lua 5.1's own compile of the text, under the machine's chunk name: empty when it compiles,
// else its message, cut as the machine cuts the messages that leave it.
std::string LuasOwnMessage(const std::string & text)
{
    lua_State * state = luaL_newstate();
    zyn::fuzz::Check(state != nullptr);
    const int status = luaL_loadbuffer(state, text.data(), text.size(), "?");
    const std::string message = status == 0 ? std::string()
                                            : zyn::CutText(lua_tostring(state, -1), zyn::LuaMachine::c_MessageLimit,
                                                           zyn::LuaMachine::c_MessageLines);
    lua_close(state);
    return message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text = TextOf(std::string(reinterpret_cast<const char *>(data), size));
    // Precompiled chunks are refused before either compiler sees them.
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        zyn::fuzz::Check(!zyn::LuaMachine::CheckSyntax(text, nullptr));
        return 0;
    }
    std::string ours;
    const bool compiled = zyn::LuaMachine::CheckSyntax(text, &ours);
    if (!compiled && IsBoundRefusal(ours)) {
        return 0;
    }
    const std::string theirs = LuasOwnMessage(text);
    zyn::fuzz::Check(compiled == theirs.empty());
    zyn::fuzz::Check(compiled || ours == theirs);
    return 0;
}
