/*
 * Implements the script functions on passages, exit blocks, timeline animations, particle effects
 * and disclosures. Each reads its arguments, finds its target through the script lookups or the
 * current location's game state, and does nothing when that target or the current location is
 * absent. The animation functions share ChangeTimeline, which resolves the reference into a
 * timeline and its player, then runs a lambda holding the arguments already read. Disclosures are
 * handled only in the current location, and CreateDisclosure also throws when a new name would go
 * past the location's disclosure limit.
 */
#include "game/script/PlaceScriptFunctions.h"

#include "engine/runtime/LuaError.h"
#include "engine/runtime/ScriptArguments.h"
#include "game/flow/GameState.h"
#include "game/locations/LocDisclosure.h"
#include "game/locations/LocObjectEventSink.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocTimelinePlayer.h"
#include "game/locations/Location.h"
#include "game/locations/LocationGameState.h"
#include "game/locations/LocationParticles.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"
#include "game/script/ScriptObjectLookup.h"

#include <lua5.1/lua.hpp>

#include <string>

namespace TarnelCore::ScriptFunctions {
namespace {

// This is the stop frame used when the argument is absent, nil or NaN.
constexpr int c_NoStopFrame = -1;

// The location game state of the current location, or null.
LocationGameState * CurrentLocationState(lua_State * state)
{
    Location * location = GetGameRunner(state).GetGameState().FindCurrentLocation();
    return location ? &location->GetGameState() : nullptr;
}

int SetPassageOpen(lua_State * state, const zyn::ScriptArguments & arguments, bool open)
{
    const zyn::RefCounterPtr<LocPassage> passage = FindScriptPassage(state, arguments);
    const bool showOther = arguments.Flag(3, false);
    if (!passage) {
        return 0;
    }
    // Each direction sets only its own display flag: opening sets show-open-as-closed and closing
    // sets show-closed-as-open, and the other flag keeps its value. An absent flag is false, so a
    // plain OpenPassage(ref) clears show-open-as-closed.
    if (open) {
        passage->SetShowOpenAsClosed(showOther);
    } else {
        passage->SetShowClosedAsOpen(showOther);
    }
    passage->SetOpen(open, false);
    return 0;
}

// Applies the change to the case or motion that the reference at argument 1 names.
template <class Change>
int ChangeTimeline(lua_State * state, const zyn::ScriptArguments & arguments, int locationPosition, Change change)
{
    const ScriptTimeline timeline = FindScriptAnimation(state, arguments, locationPosition);
    // A reference that resolves to no player changes nothing, so the lambda can rely on having a
    // player.
    if (LocTimelinePlayer * player = timeline.GetPlayer()) {
        change(timeline, *player);
    }
    return 0;
}

int SetDisclosureOpen(lua_State * state, const zyn::ScriptArguments & arguments, bool open)
{
    // The name is required even when there is no current location, so a non-string throws before
    // any lookup.
    const std::string name = arguments.CheckString(1);
    LocationGameState * locationState = CurrentLocationState(state);
    LocDisclosure * disclosure = locationState ? locationState->FindDisclosure(name) : nullptr;
    if (disclosure) {
        disclosure->SetOpen(open);
    }
    return 0;
}

int DisclosureKind(const std::string & word)
{
    // Any word other than "movable" and "cover", including the empty one, gives Closeup. A
    // misspelt kind is not an error.
    if (word == "movable") {
        return LocDisclosure::Movable;
    }
    return word == "cover" ? LocDisclosure::Cover : LocDisclosure::Closeup;
}

} // namespace

int OpenPassage(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return SetPassageOpen(state, arguments, true);
}

int ClosePassage(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return SetPassageOpen(state, arguments, false);
}

int GotoPassage(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const zyn::RefCounterPtr<LocObject> object = FindScriptObject(state, arguments, 1);
    // The reference is looked up as an object with no location argument. Only a passage that can
    // be entered reacts, and the click is signalled at the object's center.
    auto * passage = dynamic_cast<LocPassage *>(object.Get());
    if (passage && passage->CanEnter()) {
        passage->GetObjectEvents().Signal(&LocObjectEventSink::OnPassageClicked, *object, object->GetCenter());
    }
    return 0;
}

int SetLocationExitBlock(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string remarks = arguments.CheckString(1);
    // An absent or nil allowed location gives "".
    const std::string allowed = arguments.OptionalString(2, std::string());
    if (LocationGameState * locationState = CurrentLocationState(state)) {
        locationState->SetExitBlock(remarks, allowed);
    }
    return 0;
}

int RemoveLocationExitBlock(lua_State * state, const zyn::ScriptArguments & /*arguments*/)
{
    if (LocationGameState * locationState = CurrentLocationState(state)) {
        locationState->RemoveExitBlock();
    }
    return 0;
}

int StartAnimation(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // An absent, nil or NaN stop frame gives -1, and 1e12 is clamped to the int maximum.
    const int stopFrame = arguments.FrameNumber(2, c_NoStopFrame, true);
    return ChangeTimeline(state, arguments, 3, [stopFrame](const ScriptTimeline & timeline, LocTimelinePlayer & player) {
        // The stop frame and the unpause are set before Start, so Start finds the player unpaused
        // and holding the new stop frame.
        player.SetStopFrame(static_cast<float>(stopFrame));
        player.SetPaused(false);
        timeline.Start();
    });
}

int PauseAnimation(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // An absent flag means pause; an explicit nil or false resumes the animation.
    const bool paused = arguments.Flag(2, true);
    return ChangeTimeline(state, arguments, 3,
                          [paused](const ScriptTimeline &, LocTimelinePlayer & player) { player.SetPaused(paused); });
}

int ContinueAnimation(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const int stopFrame = arguments.FrameNumber(2, c_NoStopFrame, true);
    // Unlike StartAnimation, this neither unpauses nor restarts. Called with no stop frame, it
    // sets -1.
    return ChangeTimeline(state, arguments, 3, [stopFrame](const ScriptTimeline &, LocTimelinePlayer & player) {
        player.SetStopFrame(static_cast<float>(stopFrame));
    });
}

int SetAnimationParameters(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const bool reversed = arguments.Flag(2, false);
    // Both values are always written, so SetAnimationParameters(ref) resets the direction to
    // forward and the speed to 1.
    const float speed = static_cast<float>(arguments.OptionalNumber(3, 1.0));
    return ChangeTimeline(state, arguments, 4, [reversed, speed](const ScriptTimeline &, LocTimelinePlayer & player) {
        player.SetReversed(reversed);
        player.SetSpeed(speed);
    });
}

int SetAnimationFrame(lua_State * state, const zyn::ScriptArguments & arguments)
{
    // The frame is required. NaN gives frame 0, and 3.7 gives 3.
    const int frame = arguments.FrameNumber(2, 0, false);
    return ChangeTimeline(state, arguments, 3, [frame](const ScriptTimeline &, LocTimelinePlayer & player) {
        player.ShowFrame(static_cast<float>(frame));
    });
}

int StartParticleEffect(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    if (const zyn::RefCounterPtr<Location> location = FindScriptLocation(state, arguments, 2)) {
        // The sample started again replaces the effect that runs (its particles live out): a
        // script that starts it at every frame leaves one effect, not one more each time.
        LocationParticles & particles = location->GetParticles();
        particles.StopEffect(name, false);
        particles.StartEffect(name, 0.0f);
    }
    return 0;
}

int StopParticleEffect(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    // The immediate flag sits at argument 3, after the location. When it is absent, the effect is
    // stopped without the immediate flag.
    const bool immediate = arguments.Flag(3, false);
    if (const zyn::RefCounterPtr<Location> location = FindScriptLocation(state, arguments, 2)) {
        location->GetParticles().StopEffect(name, immediate);
    }
    return 0;
}

int CreateDisclosure(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    const int kind = DisclosureKind(arguments.CheckString(2));
    const std::string objects = arguments.CheckString(3);
    const std::string opener = arguments.OptionalString(4, std::string());
    const std::string closer = arguments.OptionalString(5, std::string());
    const std::string attributes = arguments.OptionalString(6, std::string());
    // Every argument is checked before the location test, so wrong types raise an error even
    // without a current location.
    LocationGameState * locationState = CurrentLocationState(state);
    if (!locationState) {
        return 0;
    }
    // The limit applies only to new names. At the limit, re-creating an existing name passes,
    // while a new name throws a LuaError that reaches the script as an error.
    if (!locationState->FindDisclosure(name) &&
        locationState->GetDisclosures().size() >= LocationGameState::c_DisclosureLimit) {
        throw zyn::LuaError("the game keeps no more than " + std::to_string(LocationGameState::c_DisclosureLimit) +
                            " disclosures in a location");
    }
    LocDisclosure & disclosure = locationState->CreateDisclosure(name, kind);
    disclosure.SetObjectList(objects);
    disclosure.SetOpener(opener);
    disclosure.SetCloser(closer);
    disclosure.ApplyState(true);
    disclosure.SetParameters(attributes);
    return 0;
}

int OpenDisclosure(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return SetDisclosureOpen(state, arguments, true);
}

int CloseDisclosure(lua_State * state, const zyn::ScriptArguments & arguments)
{
    return SetDisclosureOpen(state, arguments, false);
}

} // namespace TarnelCore::ScriptFunctions
