// Takes arbitrary text as a level text that holds callback snippets: every snippet it names
// is cut out, loaded into the callbacks of a location loop on the tests' stub host, called on
// game-state events and by snippet calls, and removed again. Snippets that do not load are
// fine; crashes, leaks, a cut that is not part of the text and a Lua stack left higher than
// before are not. All Lua runs under the small script limits, which the snippets share with
// the level's state: that includes the host calls by which snippets enter one another
// (setting flags and values, which call every snippet's hooks, adding snippets and calling
// their functions), whose nesting the shared budget bounds.
#include "ScriptFuzz.h"

#include "engine/runtime/LuaSnippet.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelScript.h"
#include "game/locations/LocationGameState.h"
#include "game/locations/Location.h"
#include "game/script/GameScriptCallbacks.h"
#include "game/script/GameScriptCallbacksList.h"

#include <lua5.1/lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char c_Marker[] = "--[[snippet";

// The word after each marker: the names that the text may hold snippets of.
std::vector<std::string> CandidateNames(const std::string & text)
{
    std::vector<std::string> names;
    for (std::size_t at = text.find(c_Marker); at != std::string::npos; at = text.find(c_Marker, at + 1)) {
        const std::size_t start = text.find_first_not_of(" \t\n", at + sizeof(c_Marker) - 1);
        if (start == std::string::npos) {
            break;
        }
        std::string name = text.substr(start, text.find_first_of(" \t\n", start) - start);
        if (!name.empty() && name.back() == '\r') {
            name.pop_back();
        }
        names.push_back(name);
    }
    return names;
}

void CheckStacks(const TarnelCore::GameScriptCallbacksList & list)
{
    for (const auto & callbacks : list.GetCallbacks()) {
        zyn::fuzz::Check(lua_gettop(callbacks->GetMachine()) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (size > 4096) {
        return 0;
    }
    zyn::test::ScriptHostStub & host = zyn::fuzz::StubHost(30);
    TarnelCore::GameState & state = host.GetGameState();
    const std::string location = state.GetCurrentLocationName();
    const std::string level = state.GetCurrentLocation().GetGameState().GetCurrentLevel();
    state.GetLevelManager().FindLevelScript(location, level)->SetLuaScript(text);

    const std::vector<std::string> names = CandidateNames(text);
    for (const std::string & name : names) {
        std::string body;
        if (zyn::ExtractLuaSnippet(name, text, body)) {
            zyn::fuzz::Check(text.find(body) != std::string::npos);
        }
        state.AddCallbackSnippet(name, location, level);
    }
    {
        const TarnelCore::GameScriptCallbacksList list(host, host.GetScript());
        state.SetStateFlag("fuzz", true);
        state.SetStateFlag("fuzz", false);
        CheckStacks(list);
        for (const std::string & name : names) {
            const TarnelCore::SnippetFunctionCall call{name, "OnStateFlagChanged", {"a", "b"}};
            state.Signal(&TarnelCore::GameStateEventSink::OnSnippetFunctionCalled, state, call);
            CheckStacks(list);
        }
        for (const std::string & name : names) {
            state.RemoveCallbackSnippet(name);
        }
        CheckStacks(list);
    }
    return 0;
}
