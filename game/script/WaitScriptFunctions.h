#pragma once

#include "engine/runtime/ScriptArguments.h"

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// WaitOp (checkpoint): waits until the game screen holds no waited operation.
int WaitOp(lua_State * state, const zyn::ScriptArguments & arguments);
// WaitOneOp (name, checkpoint): waits until no operation of that name is left.
int WaitOneOp(lua_State * state, const zyn::ScriptArguments & arguments);
// CancelWaitedOp (name): drops every operation of that name without waiting.
int CancelWaitedOp(lua_State * state, const zyn::ScriptArguments & arguments);
// WaitState (name, checkpoint): waits until the flag name is set or the value name is not empty.
int WaitState(lua_State * state, const zyn::ScriptArguments & arguments);
// WaitTime (seconds, checkpoint, block input): lets game time pass.
int WaitTime(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore::ScriptFunctions
