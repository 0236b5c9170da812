#pragma once

#include "engine/runtime/ScriptArguments.h"

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// CadiEvent (event, replay): starts the sound event, or with "~" before its name stops it;
// "" does nothing.
int CadiEvent(lua_State * state, const zyn::ScriptArguments & arguments);
// CadiMusic (music): the game's music.
int CadiMusic(lua_State * state, const zyn::ScriptArguments & arguments);
// GetSoundVolume (type): the effective volume of "music", "background" or (any other word)
// the effects.
int GetSoundVolume(lua_State * state, const zyn::ScriptArguments & arguments);
// SetSoundVolume (type, volume): the player's volume term of the type until the level script
// ends.
int SetSoundVolume(lua_State * state, const zyn::ScriptArguments & arguments);

} // namespace TarnelCore::ScriptFunctions
