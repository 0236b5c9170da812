#include "game/script/FlowScriptFunctions.h"

#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/LuaError.h"
#include "engine/runtime/ScriptArguments.h"
#include "engine/runtime/StringUtils.h"
#include "game/flow/GameState.h"
#include "game/flow/GameStateEventSink.h"
#include "game/flow/HOTaskWaitedOp.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelScript.h"
#include "game/flow/LocationManager.h"
#include "game/locations/Location.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"
#include "game/search/HOCollector.h"
#include "game/trophies/TrophyList.h"

#include <lua5.1/lua.hpp>

#include <string>
#include <vector>

namespace TarnelCore::ScriptFunctions {
namespace {

GameState & StateOf(lua_State * state)
{
    return GetGameRunner(state).GetGameState();
}

// The beginning of a text that a script gave, for a message about it.
std::string Quoted(const std::string & text)
{
    return "'" + zyn::CutText(text, 40, 1) + "'";
}

// A call that would make the game keep more than its limit is refused with an error, which
// ends the script: the game state, and every save after it, stays as it was.
void CheckRoom(bool fits, const std::string & what)
{
    if (!fits) {
        throw zyn::LuaError("the game keeps no more " + what);
    }
}

std::string Limits(std::size_t count, std::size_t bytes)
{
    return "than " + std::to_string(count) + " of them or " + std::to_string(bytes) + " bytes";
}

void CheckStateValue(const GameState & gameState, const std::string & name, const std::string & value)
{
    const std::string old = gameState.GetStateValue(name);
    const std::size_t before = old.empty() ? 0 : name.size() + old.size();
    const std::size_t after = value.empty() ? 0 : name.size() + value.size();
    if (gameState.GetStateValueBytes() - before + after > GameState::c_StateValueBytesLimit) {
        throw zyn::LuaError("the state values would hold more than " +
                            std::to_string(GameState::c_StateValueBytesLimit) + " bytes with " + Quoted(name));
    }
}

// A warning at the script's line that the call does nothing.
void WarnIgnored(lua_State * state, const std::string & why)
{
    luaL_where(state, 1);
    const std::string where = lua_tostring(state, -1);
    lua_pop(state, 1);
    zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, where + why + "; the call is ignored.");
}

// The saved game keeps names and values in lists separated by ",", so a text holding one
// could not be read back as it was written. Such a call is refused with a warning that names
// the script's line; it does not end the level, whose progress would go with it.
bool IsStorable(lua_State * state, const std::string & text, const char * what)
{
    if (text.find(',') == std::string::npos) {
        return true;
    }
    WarnIgnored(state,
                std::string("the ") + what + " " + Quoted(text) + " holds a ',', which the saved game cannot store");
    return false;
}

// A collector for the current level's task; null when the level has no task.
zyn::RefCounterPtr<HOCollector> CreateLevelCollector(GameState & gameState)
{
    zyn::RefCounterPtr<HOCollector> collector;
    const zyn::RefCounterPtr<LevelScript> level = gameState.GetCurrentLevelScript();
    if (level && level->GetTask()) {
        HOCollector::Create(*level->GetTask(), gameState, gameState.GetCurrentLocation(), collector);
    }
    return collector;
}

// The collector whose search of the current level's task goes on (the level came back from
// the settings, say), else a new one.
zyn::RefCounterPtr<HOCollector> ResumeOrCreateLevelCollector(const GameScriptHost & host)
{
    const zyn::RefCounterPtr<LevelScript> level = host.GetGameState().GetCurrentLevelScript();
    if (level && level->GetTask()) {
        if (HOCollector * running = host.FindRunningCollector(*level->GetTask())) {
            return running;
        }
    }
    return CreateLevelCollector(host.GetGameState());
}

} // namespace

int RunHOTask(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    GameScriptHost & host = GetGameRunner(state);
    const zyn::RefCounterPtr<HOCollector> collector = ResumeOrCreateLevelCollector(host);
    if (!collector) {
        return 0;
    }
    zyn::RefCounterPtr<HOTaskWaitedOp> op;
    host.StartHOTask(*collector, op);
    host.AddWaitedOp(op.Get());
    return 0;
}

int CheatHOTask(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    if (const zyn::RefCounterPtr<HOCollector> collector = CreateLevelCollector(StateOf(state))) {
        collector->FindAll();
    }
    return 0;
}

int AddCallbackSnippet(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    const LevelScript * level = GetGameScript(state).GetLevelScript();
    if (level && IsStorable(state, name, "callback snippet name")) {
        GameState & gameState = StateOf(state);
        std::vector<std::string> names;
        gameState.GetCallbackSnippetNames(names);
        if (names.size() >= GameState::c_SnippetLimit) {
            throw zyn::LuaError("there are " + std::to_string(GameState::c_SnippetLimit) +
                                " callback snippets already");
        }
        gameState.AddCallbackSnippet(name, gameState.GetCurrentLocationName(), level->GetName());
    }
    return 0;
}

int RemoveCallbackSnippet(lua_State * state, const zyn::ScriptArguments & arguments)
{
    StateOf(state).RemoveCallbackSnippet(arguments.CheckString(1));
    return 0;
}

int EnableLevel(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    const bool highlight = arguments.Flag(2, false);
    GameState & gameState = StateOf(state);
    std::string locationName;
    LevelScript * level = nullptr;
    if (!gameState.GetLevelManager().FindLevel(name, locationName, level)) {
        throw zyn::LuaError("There is no level with name '" + name + "'.");
    }
    const zyn::RefCounterPtr<Location> location = gameState.GetLocationManager().FindLocation(locationName);
    if (!location) {
        throw zyn::LuaError("There is no location for level '" + name + "'.");
    }
    location->GetGameState().SetCurrentLevel(name);
    gameState.SetNextLevelLocation(location->GetName());
    gameState.SetNextLevelHighlightWay(highlight);
    gameState.SetSaveRequested(true);
    if (Location * current = gameState.FindCurrentLocation()) {
        gameState.RefreshWayHighlight(*current);
    }
    return 0;
}

int SetStateFlag(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    const bool value = arguments.Flag(2, true);
    GameState & gameState = StateOf(state);
    if (value && !gameState.GetStateFlag(name)) {
        CheckRoom(gameState.GetStateFlagCount() < GameState::c_StateFlagLimit &&
                      gameState.GetStateFlagBytes() + name.size() <= GameState::c_StateFlagBytesLimit,
                  "state flags " + Limits(GameState::c_StateFlagLimit, GameState::c_StateFlagBytesLimit));
    }
    if (IsStorable(state, name, "state flag")) {
        gameState.SetStateFlag(name, value);
    }
    return 0;
}

int GetStateFlag(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    lua_pushboolean(state, StateOf(state).GetStateFlag(name));
    return 1;
}

int SetStateValue(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    const std::string value = arguments.OptionalString(2, std::string());
    GameState & gameState = StateOf(state);
    CheckStateValue(gameState, name, value);
    if (IsStorable(state, name, "state value name") && IsStorable(state, value, "state value")) {
        gameState.SetStateValue(name, value);
    }
    return 0;
}

int GetStateValue(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string value = StateOf(state).GetStateValue(arguments.CheckString(1));
    lua_pushlstring(state, value.data(), value.size());
    return 1;
}

int Trophy(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string id = arguments.CheckString(1);
    TrophyList & trophies = StateOf(state).GetTrophyList();
    // Only the game's own trophies are awards: any other id would take the room of the ones
    // the player earns, and count towards the score as one.
    if (!trophies.IsDefined(id)) {
        WarnIgnored(state, "the trophy " + Quoted(id) + " is none that the game defines");
        return 0;
    }
    trophies.CollectTrophy(id);
    return 0;
}

int GameOver(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    GetGameRunner(state).GameOver();
    return 0;
}

int CallSnippetFunction(lua_State * state, const zyn::ScriptArguments & arguments)
{
    SnippetFunctionCall call;
    call.snippetName = arguments.CheckString(1);
    call.functionName = arguments.CheckString(2);
    for (int position = 3; position <= arguments.Count(); ++position) {
        call.arguments.push_back(arguments.CheckString(position));
    }
    GameState & gameState = StateOf(state);
    gameState.Signal(&GameStateEventSink::OnSnippetFunctionCalled, gameState, call);
    return 0;
}

int GetLocationName(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    const std::string name = StateOf(state).GetCurrentLocationName();
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

} // namespace TarnelCore::ScriptFunctions
