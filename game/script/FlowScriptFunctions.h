#pragma once

#include "engine/runtime/ScriptArguments.h"

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// RunHOTask (): starts the current level's hidden-object task, waited for among all operations.
int RunHOTask(lua_State * state, const zyn::ScriptArguments & arguments);
// CheatHOTask (): marks every object of the current level's task found.
int CheatHOTask(lua_State * state, const zyn::ScriptArguments & arguments);
// AddCallbackSnippet (name): activates a snippet of the running level script.
int AddCallbackSnippet(lua_State * state, const zyn::ScriptArguments & arguments);
// RemoveCallbackSnippet (name).
int RemoveCallbackSnippet(lua_State * state, const zyn::ScriptArguments & arguments);
// EnableLevel (level name, highlight): makes the level the next one.
int EnableLevel(lua_State * state, const zyn::ScriptArguments & arguments);
// SetStateFlag (name, value = true), GetStateFlag (name) -> boolean.
int SetStateFlag(lua_State * state, const zyn::ScriptArguments & arguments);
int GetStateFlag(lua_State * state, const zyn::ScriptArguments & arguments);
// SetStateValue (name, value = ""), GetStateValue (name) -> string.
int SetStateValue(lua_State * state, const zyn::ScriptArguments & arguments);
int GetStateValue(lua_State * state, const zyn::ScriptArguments & arguments);
// Trophy (id): collects the trophy unless it is collected.
int Trophy(lua_State * state, const zyn::ScriptArguments & arguments);
// GameOver (): a new game, and the loop ends for the main menu.
int GameOver(lua_State * state, const zyn::ScriptArguments & arguments);
// CallSnippetFunction (snippet, function, ...): calls a function of the snippet's hooks.
int CallSnippetFunction(lua_State * state, const zyn::ScriptArguments & arguments);
// GetLocationName () -> the current location's name.
int GetLocationName(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore::ScriptFunctions
