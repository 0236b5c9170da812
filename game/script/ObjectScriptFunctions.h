#pragma once

#include "engine/runtime/ScriptArguments.h"

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// The functions on one location object, named by its script reference at argument 1. An object that
// is not found makes them do nothing; "loc n" marks the optional location name at argument n (the
// current location when absent, nil or "").

// IsExisting (reference, loc 2) and IsCollected (reference, loc 2): one boolean each; an object
// that does not exist counts as collected.
int IsExisting(lua_State * state, const zyn::ScriptArguments & arguments);
int IsCollected(lua_State * state, const zyn::ScriptArguments & arguments);
// RemoveObject and DisplayObject (reference, fade = false, loc 3): at once, or faded as the waited
// operation "<name>_op_remove" or "<name>_op_display", which cancels the opposite one.
int RemoveObject(lua_State * state, const zyn::ScriptArguments & arguments);
int DisplayObject(lua_State * state, const zyn::ScriptArguments & arguments);
// EnableDrag (reference, loc 2): a background may be dragged from now on.
int EnableDrag(lua_State * state, const zyn::ScriptArguments & arguments);
// The object effects of the current location, each waited for as its prefix and the object's name;
// a new effect of a kind replaces the running one from where it stands. MoveObject (reference, x,
// y, duration = 0): "move_".
int MoveObject(lua_State * state, const zyn::ScriptArguments & arguments);
// MoveObjectByObject (reference, target reference, duration = 0): "move_", onto the target.
int MoveObjectByObject(lua_State * state, const zyn::ScriptArguments & arguments);
// ZoomObject (reference, scale, duration = 0): "zoom_".
int ZoomObject(lua_State * state, const zyn::ScriptArguments & arguments);
// FadeObject (reference, alpha within 0 to 1, duration = 0): "fade_".
int FadeObject(lua_State * state, const zyn::ScriptArguments & arguments);
// RotateObject (reference, degrees, duration = 0): "rotate_".
int RotateObject(lua_State * state, const zyn::ScriptArguments & arguments);
// SwayObject (reference, amplitude, period of at least 1, duration = 0 for ever): "sway_".
int SwayObject(lua_State * state, const zyn::ScriptArguments & arguments);
// SetObjectLinearInterpolation (reference, linear = true): also in replay.
int SetObjectLinearInterpolation(lua_State * state, const zyn::ScriptArguments & arguments);
// SetObjectRenderZOrder (reference, render layer word = "", loc 3).
int SetObjectRenderZOrder(lua_State * state, const zyn::ScriptArguments & arguments);
// CollectObject (reference, target binding = ""): found as a special find, flying to the binding or
// the interface's default target; nothing while a search runs.
int CollectObject(lua_State * state, const zyn::ScriptArguments & arguments);
// ShowObjectAdvice (reference, advice = "", cursor = "", tooltip = "", loc 5): "keep" leaves a
// part, the cursor "gen" is the general one.
int ShowObjectAdvice(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore::ScriptFunctions
