/*
 * Script functions that report the game time, platform name and expert mode, log statistics
 * events, set the game clock's overclocking and trace text. Each reads its arguments through
 * ScriptArguments and returns how many values it pushed on the Lua stack.
 */
#include "game/script/InfoScriptFunctions.h"

#include "engine/graphics/timing/RendererClock.h"
#include "engine/runtime/ApplicationStatistics.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/LuaMachine.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/ScriptArguments.h"
#include "engine/runtime/StringUtils.h"
#include "game/flow/GameState.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"
#include "game/services/GameExtraSettingsObserver.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace TarnelCore::ScriptFunctions {

int GetGameTime(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    // The game state is reached through the runner found from the Lua state's globals.
    lua_pushnumber(state, GetGameRunner(state).GetGameState().GetGameTime());
    return 1;
}

int GetPlatformName(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    const std::string name = zyn::PlatformIdString(zyn::PlatformId(true));
    // Pushing with an explicit length keeps the whole string, even past any embedded zero byte.
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int GetExpertMode(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    lua_pushboolean(state, GameExtraSettingsObserver::Instance().IsExpertMode() ? 1 : 0);
    return 1;
}

int LogEvent(lua_State * /*state*/, const zyn::ScriptArguments & arguments)
{
    // The event name and every parameter are cut to c_EventTextLimit.
    const std::string name = zyn::CutText(arguments.CutString(1, c_EventTextLimit), c_EventTextLimit, 1);
    std::vector<std::string> parameters;
    // Parameters beyond c_EventParameterLimit are ignored: with 5 arguments and a limit of 3, only
    // positions 2 to 4 are read.
    const int last = std::min(arguments.Count(), c_EventParameterLimit + 1);
    for (int position = 2; position <= last; ++position) {
        parameters.push_back(zyn::CutText(arguments.CutString(position, c_EventTextLimit), c_EventTextLimit, 1));
    }
    // A name with no further argument goes to the overload without parameters.
    if (arguments.Count() < 2) {
        zyn::ApplicationStatistics::LogEvent(name);
        return 0;
    }
    zyn::ApplicationStatistics::LogEvent(name, parameters);
    return 0;
}

int Overclock(lua_State * /*state*/, const zyn::ScriptArguments & arguments)
{
    // Without an argument the factor is 1.
    const float factor = arguments.IsGiven(1) ? arguments.CheckFloat(1) : 1.0f;
    // A factor of 0 would stop game time, and with it every wait of the script, for good.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                  "Overclock factor " + std::to_string(factor) + " refused; the time factor stays.");
        return 0;
    }
    zyn::RendererClock::SetOverclocking(static_cast<float>(factor));
    return 0;
}

int Trace(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // The trace text is cut to c_TraceTextLimit first.
    const std::string text = arguments.CutString(1, c_TraceTextLimit);
    zyn::LuaMachine::Trace(state, text.data(), text.size());
    return 0;
}

} // namespace TarnelCore::ScriptFunctions
