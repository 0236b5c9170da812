#pragma once

#include "engine/runtime/ScriptArguments.h"

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// Zoom (zoom, object name, speed = "normal"): zooms the view to an object.
int Zoom(lua_State * state, const zyn::ScriptArguments & arguments);
// EnsureVisible (object name, speed = "normal"): scrolls the view until the object shows.
int EnsureVisible(lua_State * state, const zyn::ScriptArguments & arguments);
// FadeOut (colour, seconds) and FadeOutLoad (colour, seconds), which shows the loading text:
// the screen fades to white or black, waited for as "fade".
int FadeOut(lua_State * state, const zyn::ScriptArguments & arguments);
int FadeOutLoad(lua_State * state, const zyn::ScriptArguments & arguments);
// FadeIn (seconds): the screen fades back in.
int FadeIn(lua_State * state, const zyn::ScriptArguments & arguments);
// BlockPlayerInput (block = true).
int BlockPlayerInput(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore::ScriptFunctions
