#pragma once

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// RunHOTask (): starts the current level's hidden-object task, waited for among all operations.
int RunHOTask(lua_State * state);
// CheatHOTask (): marks every object of the current level's task found.
int CheatHOTask(lua_State * state);
// AddCallbackSnippet (name): activates a snippet of the running level script.
int AddCallbackSnippet(lua_State * state);
// RemoveCallbackSnippet (name).
int RemoveCallbackSnippet(lua_State * state);
// EnableLevel (level name, highlight): makes the level the next one.
int EnableLevel(lua_State * state);
// SetStateFlag (name, value = true), GetStateFlag (name) -> boolean.
int SetStateFlag(lua_State * state);
int GetStateFlag(lua_State * state);
// SetStateValue (name, value = ""), GetStateValue (name) -> string.
int SetStateValue(lua_State * state);
int GetStateValue(lua_State * state);
// Trophy (id): collects the trophy unless it is collected.
int Trophy(lua_State * state);
// GameOver (): a new game, and the loop ends for the main menu.
int GameOver(lua_State * state);
// CallSnippetFunction (snippet, function, ...): calls a function of the snippet's hooks.
int CallSnippetFunction(lua_State * state);
// GetLocationName () -> the current location's name.
int GetLocationName(lua_State * state);

} // namespace TarnelCore::ScriptFunctions
