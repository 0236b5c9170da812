#pragma once

struct lua_State;

namespace TarnelCore {

class GameScript;
class GameScriptHost;

// The globals "GameRunnerPtr" and "GameScriptPtr" through which every script function of a
// Lua state reaches the game.
void SetScriptGlobals(lua_State * state, GameScriptHost * host, GameScript * script);
// Throw zyn::LuaError "GameRunnerPtr was not set." or "GameScriptPtr was not set." when the
// state was not prepared by the runner.
GameScriptHost & GetGameRunner(lua_State * state);
GameScript & GetGameScript(lua_State * state);

} // namespace TarnelCore
