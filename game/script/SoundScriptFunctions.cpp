#include "game/script/SoundScriptFunctions.h"

#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/GameSound.h"
#include "engine/sound/Sound.h"
#include "game/flow/GameState.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptArguments.h"
#include "game/script/ScriptGlobals.h"

#include <lua5.1/lua.hpp>

namespace TarnelCore::ScriptFunctions {
namespace {

zyn::e_SoundType SoundTypeOf(const std::string & word)
{
    if (word == "music") {
        return zyn::e_SoundType::Music;
    }
    return word == "background" ? zyn::e_SoundType::Environment : zyn::e_SoundType::Effects;
}

} // namespace

int CadiEvent(lua_State * state)
{
    const std::string event = ScriptArguments(state).CheckString(1);
    const zyn::GameContext & context = GetGameRunner(state).GetScreenManager().GetContext();
    if (event.empty() || !context.HasSound()) {
        return 0;
    }
    zyn::CadiSoundEngine & engine = context.GetSound().CadiEngine();
    if (event[0] == '~') {
        engine.StopSound(event.substr(1), false);
    } else {
        engine.StartSound(event, false);
    }
    return 0;
}

int CadiMusic(lua_State * state)
{
    GetGameRunner(state).GetGameState().SetMusic(ScriptArguments(state).CheckString(1));
    return 0;
}

int GetSoundVolume(lua_State * state)
{
    lua_pushnumber(state, zyn::Sound::Instance().GetVolume(SoundTypeOf(ScriptArguments(state).CheckString(1))));
    return 1;
}

int SetSoundVolume(lua_State * state)
{
    const ScriptArguments arguments(state);
    const zyn::e_SoundType type = SoundTypeOf(arguments.CheckString(1));
    const float volume = arguments.CheckFloat(2);
    GetGameScript(state).SaveSoundVolume(type);
    zyn::Sound::Instance().SetVolume(type, volume, zyn::e_VolumeTerm::User);
    return 0;
}

} // namespace TarnelCore::ScriptFunctions
