/*
 * Turns the names that script functions pass into the game's objects: locations, location objects,
 * passages and the players of animations. FindScriptLocation chooses between a named location and
 * the current one, both read from the game state that GetGameRunner reaches through the script's
 * globals. The other lookups search the location it returns, except FindScriptObject, which always
 * searches the current one. Objects are found by script name either through FindLocObjectForScript
 * or through a find operation that the location accepts, which gives every match in layer order. A
 * lookup that finds nothing yields a null pointer or an empty ScriptTimeline.
 */
#include "game/script/ScriptObjectLookup.h"

#include "engine/runtime/ScriptArguments.h"
#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/locations/FindLocObjectForScript.h"
#include "game/locations/LocAnimation.h"
#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocMotion.h"
#include "game/locations/LocPassage.h"
#include "game/locations/Location.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptGlobals.h"

#include <string>

namespace TarnelCore {
namespace {

// Every object of the location that the script name refers to, in layer order.
LocObjectList FindAllByScriptName(const Location & location, const std::string & name)
{
    // An empty name matches nothing, so the location is not visited at all.
    if (name.empty()) {
        return LocObjectList();
    }
    LocFindObjectsForScriptOperation find(name);
    location.Accept(find, false);
    return find.GetObjects();
}

// The case of the first animation object of the reference: its main case for an empty case name,
// else the first case of that name.
LocAnimationCase * FindScriptCase(const Location & location, const std::string & object, const std::string & caseName)
{
    // Only the first animation object among the matches decides: when it lacks the case,
    // FindCase's answer is returned as is, and later objects of the same name are not tried.
    for (const zyn::RefCounterPtr<LocObject> & found : FindAllByScriptName(location, object)) {
        const auto * animation = dynamic_cast<const LocAnimation *>(found.Get());
        if (!animation) {
            continue;
        }
        // An animation without cases ends the search with null rather than moving on;
        // FindScriptAnimation then tries the motion instead.
        if (animation->GetCases().empty()) {
            return nullptr;
        }
        return caseName.empty() ? animation->GetCases().front().Get() : animation->FindCase(caseName);
    }
    return nullptr;
}

} // namespace

ScriptTimeline::ScriptTimeline(LocAnimationCase & animationCase) : m_pCase(&animationCase) {}

ScriptTimeline::ScriptTimeline(LocMotion & motion) : m_pMotion(&motion) {}

ScriptTimeline::~ScriptTimeline() = default;

LocTimelinePlayer * ScriptTimeline::GetPlayer() const
{
    // Each constructor sets one pointer and leaves the other null, so at most one of them is set
    // here.
    if (m_pCase) {
        return m_pCase.Get();
    }
    return m_pMotion.Get();
}

void ScriptTimeline::Start() const
{
    if (m_pCase) {
        m_pCase->Start();
    } else if (m_pMotion) {
        m_pMotion->Start();
    }
}

zyn::RefCounterPtr<Location> FindScriptLocation(lua_State * state, const zyn::ScriptArguments & arguments, int position)
{
    GameState & gameState = GetGameRunner(state).GetGameState();
    // OptionalString defaults to "", so a missing argument, nil and an empty string all give the
    // current location.
    const std::string name = arguments.OptionalString(position, std::string());
    if (!name.empty()) {
        return gameState.GetLocationManager().FindLocation(name);
    }
    return gameState.FindCurrentLocation();
}

ScriptTimeline FindScriptAnimation(lua_State * state, const zyn::ScriptArguments & arguments, int locationPosition)
{
    const std::string reference = arguments.CheckString(1);
    const zyn::RefCounterPtr<Location> location = FindScriptLocation(state, arguments, locationPosition);
    if (!location) {
        return ScriptTimeline();
    }
    // For "chest/lid" the slash is at 5, giving object "chest" and case "lid". For "chest", find
    // gives npos, substr keeps the whole name and the case is empty, which picks the first case.
    const std::size_t slash = reference.find('/');
    const std::string object = reference.substr(0, slash);
    const std::string caseName = slash == std::string::npos ? std::string() : reference.substr(slash + 1);
    if (LocAnimationCase * animationCase = FindScriptCase(*location, object, caseName)) {
        return ScriptTimeline(*animationCase);
    }
    // The fallback searches for the whole reference, slash included, and takes only an object that
    // has a motion.
    zyn::RefCounterPtr<LocObject> found;
    if (FindLocObjectForScript(found, *location, reference) && found->GetMotion()) {
        return ScriptTimeline(*found->GetMotion());
    }
    return ScriptTimeline();
}

zyn::RefCounterPtr<LocObject> FindScriptObject(lua_State * state, const zyn::ScriptArguments & arguments, int position)
{
    const std::string name = arguments.CheckString(position);
    // Only the current location is searched, whatever the other arguments hold; with no current
    // location the result is null.
    const Location * location = GetGameRunner(state).GetGameState().FindCurrentLocation();
    zyn::RefCounterPtr<LocObject> found;
    if (location) {
        FindLocObjectForScript(found, *location, name);
    }
    return found;
}

zyn::RefCounterPtr<LocObject> FindScriptObjectIn(lua_State * state, const zyn::ScriptArguments & arguments,
                                                 int locationPosition)
{
    const std::string name = arguments.CheckString(1);
    const zyn::RefCounterPtr<Location> location = FindScriptLocation(state, arguments, locationPosition);
    zyn::RefCounterPtr<LocObject> found;
    if (location) {
        FindLocObjectForScript(found, *location, name);
    }
    return found;
}

zyn::RefCounterPtr<LocPassage> FindScriptPassage(lua_State * state, const zyn::ScriptArguments & arguments)
{
    const std::string name = arguments.CheckString(1);
    const zyn::RefCounterPtr<Location> location = FindScriptLocation(state, arguments, 2);
    if (!location) {
        return nullptr;
    }
    // Objects with the name that are not passages are skipped; the first passage in layer order
    // wins.
    for (const zyn::RefCounterPtr<LocObject> & object : FindAllByScriptName(*location, name)) {
        if (auto * passage = dynamic_cast<LocPassage *>(object.Get())) {
            return passage;
        }
    }
    return nullptr;
}

} // namespace TarnelCore
