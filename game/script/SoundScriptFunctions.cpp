/*
 * Lua-callable sound functions. Sound-event names go to the Cadi engine of the game context, the
 * music name goes to the game state, and volume calls go to the Sound singleton, with the type
 * word mapped through SoundTypeOf. Each call returns 0 results to Lua except GetSoundVolume, which
 * pushes one number.
 */
#include "game/script/SoundScriptFunctions.h"

#include "engine/runtime/ScriptArguments.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/GameSound.h"
#include "engine/sound/Sound.h"
#include "game/flow/GameState.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"

#include <lua5.1/lua.hpp>

namespace TarnelCore::ScriptFunctions {
namespace {

// Matching is case-sensitive, and any other word falls to effects: "Music", "" or "sfx" all give
// Effects.
zyn::e_SoundType SoundTypeOf(const std::string & word)
{
    if (word == "music") {
        return zyn::e_SoundType::Music;
    }
    return word == "background" ? zyn::e_SoundType::Environment : zyn::e_SoundType::Effects;
}

} // namespace

int CadiEvent(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string event = arguments.CheckString(1);
    const zyn::GameContext & context = GetGameRunner(state).GetScreenManager().GetContext();
    // An empty name or a context without sound returns before event[0] is read, so the index below
    // is never taken on an empty string.
    if (event.empty() || !context.HasSound()) {
        return 0;
    }
    zyn::CadiSoundEngine & engine = context.GetSound().CadiEngine();
    // A leading "~" stops the event named by the rest: "~rain" stops "rain".
    if (event[0] == '~') {
        engine.StopSound(event.substr(1), false);
        return 0;
    }
    // The cue started again replaces the one that plays: a script that starts it at every
    // frame leaves one cue of the event, not one more each time.
    engine.StopSound(event, false);
    engine.StartSound(event, false);
    return 0;
}

int CadiMusic(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // Unlike CadiEvent, this makes no sound check: the name is stored on the game state whether or
    // not the context has sound.
    GetGameRunner(state).GetGameState().SetMusic(arguments.CheckString(1));
    return 0;
}

int GetSoundVolume(lua_State * state, const zyn::ScriptArguments & arguments)
{
    lua_pushnumber(state, zyn::Sound::Instance().GetVolume(SoundTypeOf(arguments.CheckString(1))));
    return 1;
}

int SetSoundVolume(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::e_SoundType type = SoundTypeOf(arguments.CheckString(1));
    const float volume = arguments.CheckFloat(2);
    // The argument checks above come first, so a bad volume throws before anything is saved. The
    // type's volume is saved in the level script before the user term is changed.
    GetGameScript(state).SaveSoundVolume(type);
    zyn::Sound::Instance().SetVolume(type, volume, zyn::e_VolumeTerm::User);
    return 0;
}

} // namespace TarnelCore::ScriptFunctions
