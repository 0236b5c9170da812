/*
 * Lua-callable view functions for the location screen. They read speed words and fade arguments,
 * start a zoom, scroll or fade, and register a waited operation for those that take time, so that
 * the script's next wait lasts until the view settles. Zoom and EnsureVisible do nothing unless
 * both the object and the location screen are found.
 */
#include "game/script/ViewScriptFunctions.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/ScriptArguments.h"
#include "game/flow/LocationScreenWaitedOp.h"
#include "game/locations/LocObject.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"
#include "game/script/ScriptObjectLookup.h"

#include <lua5.1/lua.hpp>

#include <cstdint>
#include <string>

namespace TarnelCore::ScriptFunctions {
namespace {

// Only this speed code keeps Zoom and EnsureVisible from adding a waited operation.
constexpr int c_SpeedInstant = 4;
constexpr std::uint32_t c_White = 0xFFFFFFFFu;
constexpr std::uint32_t c_Black = 0xFF000000u;

// The view's speed code of a speed word; Zoom and EnsureVisible spell the instant one apart.
int SpeedCode(const std::string & word, const char * instantWord)
{
    // The words map as "slow" 0, "fast" 2, the given instant word 4, and anything else, including
    // "normal" or a misspelling, 1.
    if (word == "slow") {
        return 0;
    }
    if (word == "fast") {
        return 2;
    }
    return word == instantWord ? c_SpeedInstant : 1;
}

// With no arguments these defaults stand: black, zero seconds.
struct FadeArguments {
    std::uint32_t colour = c_Black;
    float duration = 0.0f;
};

// Two arguments are the colour word and the duration; one is the duration when it is a
// number, else the colour word.
FadeArguments ReadFadeOut(const zyn::ScriptArguments & arguments)
{
    FadeArguments fade;
    // FadeOut(2) gives black over 2 s, FadeOut("white") gives white over 0 s, and FadeOut("white",
    // 1.5) gives white over 1.5 s. FadeOut(2, 3) drops the 2 and gives black over 3 s. Any word
    // but "white" gives black.
    const bool durationFirst = arguments.IsGiven(1) && arguments.IsNumber(1);
    if (arguments.IsGiven(2)) {
        fade.duration = arguments.CheckFloat(2);
    } else if (durationFirst) {
        fade.duration = arguments.CheckFloat(1);
    }
    const std::string word = arguments.IsGiven(1) && !durationFirst ? arguments.CheckString(1) : std::string();
    fade.colour = word == "white" ? c_White : c_Black;
    return fade;
}

int StartFadeOut(lua_State * state, const zyn::ScriptArguments & arguments, bool showLoadingText)
{
    const FadeArguments fade = ReadFadeOut(arguments);
    GameScriptHost & host = GetGameRunner(state);
    // The fade the host starts is itself the waited operation, registered by its address, so the
    // script's next wait covers the fade.
    host.AddWaitedOp(&host.StartFadeOut(fade.colour, showLoadingText, fade.duration));
    return 0;
}

} // namespace

int Zoom(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const float zoom = arguments.CheckFloat(1);
    // The arguments are read before the null checks, so a bad zoom or speed argument still raises
    // an error even when nothing would zoom.
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 2);
    const int speed = SpeedCode(arguments.OptionalString(3, "normal"), "instance");
    LocationScreen * screen = GetGameRunner(state).GetLocationScreen();
    if (!object || !screen) {
        return 0;
    }
    // Only a non-instant zoom registers a LocationZoomWaitedOp. With "instance" the zoom goes
    // straight to the screen and leaves nothing to wait for.
    if (speed != c_SpeedInstant) {
        GetGameRunner(state).AddWaitedOp(zyn::RefCounterPtr<GameWaitedOp>(new LocationZoomWaitedOp(*screen)));
    }
    screen->ZoomToObject(*object, zoom, speed, 0.0f);
    return 0;
}

int EnsureVisible(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 1);
    const int speed = SpeedCode(arguments.OptionalString(2, "normal"), "instant");
    LocationScreen * screen = GetGameRunner(state).GetLocationScreen();
    if (!object || !screen) {
        return 0;
    }
    // An object already in sight starts no scroll, so there is none to wait for.
    const bool inSight = screen->EnsureObjectVisible(*object, speed, 0.0f);
    // Both conditions are needed: an instant scroll that did move the view still adds no waited
    // operation.
    if (!inSight && speed != c_SpeedInstant) {
        GetGameRunner(state).AddWaitedOp(zyn::RefCounterPtr<GameWaitedOp>(new LocationScrollWaitedOp(*screen)));
    }
    return 0;
}

int FadeOut(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return StartFadeOut(state, arguments, false);
}

int FadeOutLoad(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return StartFadeOut(state, arguments, true);
}

int FadeIn(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // With no argument the fade-in lasts zero seconds. As with the fade-outs, the host's fade is
    // registered as the waited operation.
    const float duration = arguments.IsGiven(1) ? arguments.CheckFloat(1) : 0.0f;
    GameScriptHost & host = GetGameRunner(state);
    host.AddWaitedOp(&host.StartFadeIn(duration));
    return 0;
}

int BlockPlayerInput(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // Block defaults to true, so BlockPlayerInput() blocks input and only an explicit false lifts
    // it. With no location screen the call does nothing.
    const bool block = arguments.Flag(1, true);
    if (LocationScreen * screen = GetGameRunner(state).GetLocationScreen()) {
        screen->SetInputBlocked(block, "script");
    }
    return 0;
}

} // namespace TarnelCore::ScriptFunctions
