#pragma once

#include <string>

struct lua_State;

namespace TarnelCore {

class GameScriptHost;

// Runs game-screen loops while the game screen holds a waited operation of the name (any
// operation for "") or the cheat tool holds the game, then counts a checkpoint when asked.
// Throws the Lua error "scriptbreak" when the location loop ends while the operation is
// still pending; once it is over the wait returns, though the loop ended in the same pass
// (inside a hook's wait), unless the game loop has stopped.
void ScriptWait(lua_State * state, const std::string & name, bool countsAsCheckpoint);
// Lets the seconds of game time pass in game-screen loops, with the same break rule.
void ScriptWaitTime(lua_State * state, double seconds);
// The break rule of the waits: "scriptbreak" once the game loop has stopped or the game
// screen's loop result ends the location loop (neither 0 nor 1), and in a hook while the
// level's end is held for the hooks to end. Checked before each pass too, so that an end
// asked for by the script itself between waits is not lost. Once the game loop has stopped,
// the scripts of the state's budget stop at their next check too.
void BreakScriptIfLoopEnded(lua_State * state, const GameScriptHost & host);

} // namespace TarnelCore
