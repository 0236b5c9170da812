#pragma once

#include "engine/runtime/ScriptArguments.h"

#include "engine/runtime/LuaMachine.h"

#include <cstddef>

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// What one event may hand the statistics and the log: a few hundred bytes a text and a few
// dozen parameters, whatever a script passes.
constexpr std::size_t c_EventTextLimit = 256;
constexpr int c_EventParameterLimit = 32;
// The trace limit of a turn and one byte more, so that a longer text is still cut with the
// trace's note.
constexpr std::size_t c_TraceTextLimit = zyn::LuaMachine::c_TraceLimit + 1;

// GetGameTime (): the game time in seconds.
int GetGameTime(lua_State * state, const zyn::ScriptArguments & arguments);
// GetPlatformName (): "PC".
int GetPlatformName(lua_State * state, const zyn::ScriptArguments & arguments);
// GetExpertMode (): the player's expert mode.
int GetExpertMode(lua_State * state, const zyn::ScriptArguments & arguments);
// LogEvent (event, parameters...): an analytics event.
int LogEvent(lua_State * state, const zyn::ScriptArguments & arguments);
// Overclock (factor): all game time runs that many times faster until the level script ends;
// without a factor at normal speed.
int Overclock(lua_State * state, const zyn::ScriptArguments & arguments);
// Trace (text): the text and a line end on the standard output, within the trace limit of
// the state between two turns of the game (LuaMachine::Trace).
int Trace(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore::ScriptFunctions
