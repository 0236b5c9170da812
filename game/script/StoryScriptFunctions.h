#pragma once

#include "engine/runtime/ScriptArguments.h"

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// Remark (line, blocking, locked): the story character says the remark, with
// priority 1; a shown remark can be waited for as "remark".
int Remark(lua_State * state, const zyn::ScriptArguments & arguments);
// CloseRemark (): takes the shown remark off.
int CloseRemark(lua_State * state, const zyn::ScriptArguments & arguments);
// AddActionRemark (object, line, action, location): one more remark that the object
// may answer the action with ("" a plain click).
int AddActionRemark(lua_State * state, const zyn::ScriptArguments & arguments);
// RemoveActionRemark (object, line, action, location).
int RemoveActionRemark(lua_State * state, const zyn::ScriptArguments & arguments);
// Tutorial (text id, direction, target, offset, modal): a tutorial popup pointing at a
// binding ("binding:NAME", or "binding:NAME:x,y" for the point at shares x, y of the bound
// element, its centre by default) or a point ("x,y"), modal or waited for as "tutorial";
// nothing while tutorials are switched off.
int Tutorial(lua_State * state, const zyn::ScriptArguments & arguments);
// CloseTutorial (): closes the popups of the waited operations "tutorial".
int CloseTutorial(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore::ScriptFunctions
