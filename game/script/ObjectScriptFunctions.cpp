/*
 * Implements the script functions that act on a single location object. Each one looks up its
 * object from the script reference, reads its other arguments, and then either pushes a boolean
 * answer or changes the object's game state, image or effects. Changes that play over time go to
 * the game script host as waited operations, named from a prefix and the object's name. Cancelling
 * by that name before adding stops a running operation of the same name before its successor is
 * listed. The move, zoom, fade, rotate and sway functions read every argument before testing the
 * object, so a wrong-typed value raises a Lua error even when the reference finds nothing.
 */
#include "game/script/ObjectScriptFunctions.h"

#include "engine/graphics/renderer/DrawModes.h"
#include "engine/runtime/ScriptArguments.h"
#include "game/flow/GameState.h"
#include "game/flow/LocEffectWaitedOp.h"
#include "game/flow/ShowObjectWaitOp.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationInfoScreen.h"
#include "game/locations/effects/LocObjectAlphaEffect.h"
#include "game/locations/effects/LocObjectMoveEffect.h"
#include "game/locations/effects/LocObjectRotateEffect.h"
#include "game/locations/effects/LocObjectSwayEffect.h"
#include "game/locations/effects/LocObjectZoomEffect.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"
#include "game/script/ScriptObjectLookup.h"
#include "game/services/UIBinding.h"

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace TarnelCore::ScriptFunctions {
namespace {

// This word, given in place of an advice, cursor or tooltip, leaves that part of the object
// unchanged. An omitted argument defaults to "", which is not "keep", so omitting a part does not
// keep it.
const char c_Keep[] = "keep";

// Shared body of RemoveObject and DisplayObject. The location name is read at argument 3, after
// the fade flag at 2. An absent fade flag means false, while nil and false also give false.
int ShowOrRemove(lua_State * state, const zyn::ScriptArguments & arguments, bool show)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObjectIn(state, arguments, 3);
    const bool fade = arguments.Flag(2, false);
    if (!object) {
        return 0;
    }
    GameScriptHost & host = GetGameRunner(state);
    // The operation running the opposite way is cancelled even when there is no fade. So an
    // immediate removal still stops a display that is fading in.
    host.CancelWaitedOps(ShowObjectWaitOp::MakeName(*object, !show));
    if (!fade) {
        object->GetGameState().SetExisting(show);
        return 0;
    }
    host.AddWaitedOp(zyn::RefCounterPtr<GameWaitedOp>(new ShowObjectWaitOp(*object, show)));
    return 0;
}

// The duration argument of the effects; 0 applies the end value at once.
float ReadDuration(const zyn::ScriptArguments & arguments, int position)
{
    // An absent or nil duration gives 0. Any other non-number throws through OptionalNumber.
    return static_cast<float>(arguments.OptionalNumber(position, 0.0));
}

// Cancels the running effect of the prefix on the object, then lists the one that make creates as
// the waited operation of the prefix and the object's name.
template <class Make>
void RunObjectEffect(lua_State * state, const char * prefix, const LocObject & object, Make make)
{
    const std::string name = prefix + object.GetName();
    GameScriptHost & host = GetGameRunner(state);
    // The cancel must come before the add because both use the same name, and cancelling
    // afterwards would drop the new effect as well. For example, two MoveObject calls on "door"
    // cancel the first "move_door" and list the second.
    host.CancelWaitedOps(name);
    // The lambda builds the effect only here, after the cancel, so it is created while no effect
    // of the same name is listed.
    const zyn::RefCounterPtr<LocEffect> effect(make());
    host.AddWaitedOp(zyn::RefCounterPtr<GameWaitedOp>(new LocEffectWaitedOp(*effect, name)));
}

// The effects of one target value: reference, value, duration.
template <class Effect>
int TargetEffect(lua_State * state, const zyn::ScriptArguments & arguments, const char * prefix, float (*limit)(float))
{
    // The target and duration are read before the object test, so a missing target number throws
    // even when the reference finds nothing.
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 1);
    // limit shapes the target before the effect is built. FadeObject passes WithinUnit, so 1.5
    // becomes 1 and -0.2 becomes 0; zoom and rotate use the value as given.
    const float target = limit(arguments.CheckFloat(2));
    const float duration = ReadDuration(arguments, 3);
    if (object) {
        RunObjectEffect(state, prefix, *object, [&] { return new Effect(*object, target, duration); });
    }
    return 0;
}

float AsGiven(float value)
{
    return value;
}

float WithinUnit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// The cursor and the tooltip changed: a screen that shows the object looks under the pointer again.
void UpdateMouseOver(const LocObject & object)
{
    if (LocationInfoScreen * screen = object.GetScreen()) {
        screen->UpdateMouseOver();
    }
}

// The advice that plays is kept when it is asked for again: a script that shows it at every
// frame leaves one effect on the object, not one more each time.
void ShowAdvice(LocObject & object, const std::string & word)
{
    LocObjectGameState & gameState = object.GetGameState();
    int kind = 0;
    // An empty word, or one that ParseAdviceType rejects, counts as unknown; kind is only used
    // when the word is known.
    const bool known = !word.empty() && ParseAdviceType(word, kind);
    const LocStoppableEffect * playing = known ? object.GetAdviceEffect(kind) : nullptr;
    // The early return needs all three conditions: an effect for this kind, not yet over, with
    // this kind as the only shown advice. A shown set such as {kind, other} falls through and is
    // rebuilt.
    if (playing && !playing->IsOver() && gameState.GetShownAdvices() == std::set<int>{kind}) {
        return;
    }
    // Every advice is cleared before the new one is added, so an empty or unknown word simply
    // removes whatever advice was shown.
    LocObjectGameState::EffectController::ClearAdvices(gameState);
    if (!known) {
        return;
    }
    // The kind is recorded in the shown set before its effect starts, so the test above matches on
    // the next call with the same word.
    gameState.GetShownAdvices().insert(kind);
    object.ShowAdvice(kind, true);
}

} // namespace

int IsExisting(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObjectIn(state, arguments, 2);
    // A missing object answers false.
    lua_pushboolean(state, object && object->GetGameState().IsExisting());
    return 1;
}

int IsCollected(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObjectIn(state, arguments, 2);
    // Collected means gone or found. A reference that finds no object answers false, not true.
    const bool collected = object && (!object->GetGameState().IsExisting() || object->GetGameState().IsFound());
    lua_pushboolean(state, collected);
    return 1;
}

int RemoveObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return ShowOrRemove(state, arguments, false);
}

int DisplayObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return ShowOrRemove(state, arguments, true);
}

int EnableDrag(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObjectIn(state, arguments, 2);
    // Only backgrounds take the drag switch; any other object is left unchanged.
    if (auto * background = dynamic_cast<LocBackground *>(object.Get())) {
        background->SetDragEnabled(true);
    }
    return 0;
}

int MoveObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 1);
    // x and y are required numbers, and they are read before the object test.
    const zyn::PointT<float> target(arguments.CheckFloat(2), arguments.CheckFloat(3));
    const float duration = ReadDuration(arguments, 4);
    if (object) {
        RunObjectEffect(state, "move_", *object, [&] { return new LocObjectMoveEffect(*object, target, duration); });
    }
    return 0;
}

int MoveObjectByObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 1);
    const zyn::RefCounterPtr<LocObject> target = FindScriptObject(state, arguments, 2);
    const float duration = ReadDuration(arguments, 3);
    // Both references must resolve. The effect receives the target object, not a fixed point.
    if (object && target) {
        RunObjectEffect(state, "move_", *object, [&] { return new LocObjectMoveEffect(*object, *target, duration); });
    }
    return 0;
}

int ZoomObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return TargetEffect<LocObjectZoomEffect>(state, arguments, "zoom_", &AsGiven);
}

int FadeObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return TargetEffect<LocObjectAlphaEffect>(state, arguments, "fade_", &WithinUnit);
}

int RotateObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return TargetEffect<LocObjectRotateEffect>(state, arguments, "rotate_", &AsGiven);
}

int SwayObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 1);
    const float amplitude = arguments.CheckFloat(2);
    // The period is raised to at least 1: 0.25 becomes 1, and 3 stays 3.
    const float period = std::max(arguments.CheckFloat(3), 1.0f);
    const float duration = ReadDuration(arguments, 4);
    if (object) {
        RunObjectEffect(state, "sway_", *object,
                        [&] { return new LocObjectSwayEffect(*object, amplitude, period, duration); });
    }
    return 0;
}

int SetObjectLinearInterpolation(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 1);
    // Only an absent argument means linear. An explicit nil counts as false and selects
    // nearest-neighbour sampling.
    const bool linear = arguments.Flag(2, true);
    if (object) {
        object->GetImage().SetInterpolation(linear ? zyn::e_Interpolation::Linear : zyn::e_Interpolation::Nearest);
    }
    return 0;
}

int SetObjectRenderZOrder(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObjectIn(state, arguments, 3);
    // An absent or nil word is passed on to ParseLayerType as "".
    const std::string word = arguments.OptionalString(2, std::string());
    if (object) {
        object->GetImage().SetRenderLayer(LocLayer::ParseLayerType(word));
    }
    return 0;
}

int CollectObject(lua_State * state, const zyn::ScriptArguments & arguments)
{
    GameScriptHost & host = GetGameRunner(state);
    const Location * current = host.GetGameState().FindCurrentLocation();
    // While a search runs in the current location, the call returns before it even looks up the
    // reference.
    if (current && current->GetGameState().IsSearchInProgress()) {
        return 0;
    }
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 1);
    const std::string target = arguments.OptionalString(2, std::string());
    if (!object) {
        return 0;
    }
    LocObjectGameState & gameState = object->GetGameState();
    // The object is made existing and its found flag is cleared first. That way the SetFound(true,
    // ...) below is a change from false to true, even for an object that was already found.
    gameState.SetExisting(true);
    gameState.SetFound(false, false, std::string());
    // With no target word, the host's default target is used. A word that names no binding leaves
    // the object's active effect as it was.
    if (target.empty()) {
        object->SetActiveEffect(host.GetDefaultCollectTarget().Get());
    } else if (zyn::RefCounterPtr<UIBinding> binding; host.FindUIBinding(target, binding)) {
        object->SetActiveEffect(binding.Get());
    }
    // The active effect is set before the object is marked found.
    gameState.SetFound(true, true, std::string());
    return 0;
}

int ShowObjectAdvice(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObjectIn(state, arguments, 5);
    // ShowObjectAdvice(ref) with nothing else clears the advice, sets the general cursor and
    // stores an empty tooltip id, because each omitted part defaults to "".
    const std::string advice = arguments.OptionalString(2, std::string());
    const std::string cursor = arguments.OptionalString(3, std::string());
    const std::string tooltip = arguments.OptionalString(4, std::string());
    if (!object) {
        return 0;
    }
    if (advice != c_Keep) {
        ShowAdvice(*object, advice);
    }
    if (cursor != c_Keep) {
        // "gen" and "" both store the empty cursor.
        object->GetGameState().SetCursor(cursor == "gen" ? std::string() : cursor);
        // The pointer test is redone after each change, so it runs twice when both the cursor and
        // the tooltip change.
        UpdateMouseOver(*object);
    }
    if (tooltip != c_Keep) {
        object->GetGameState().SetTooltipId(tooltip);
        UpdateMouseOver(*object);
    }
    return 0;
}

} // namespace TarnelCore::ScriptFunctions
