#pragma once

struct lua_State;

namespace TarnelCore::ScriptFunctions {

// CadiEvent (event, replay): starts the sound event, or with "~" before its name stops it;
// "" does nothing.
int CadiEvent(lua_State * state);
// CadiMusic (music): the game's music.
int CadiMusic(lua_State * state);
// GetSoundVolume (type): the effective volume of "music", "background" or (any other word)
// the effects.
int GetSoundVolume(lua_State * state);
// SetSoundVolume (type, volume): the player's volume term of the type until the level script
// ends.
int SetSoundVolume(lua_State * state);

} // namespace TarnelCore::ScriptFunctions
