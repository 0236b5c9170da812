#include "game/script/ScriptObjectLookup.h"

#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocPassage.h"
#include "game/locations/Location.h"
#include "game/script/GameScriptHost.h"
#include "game/script/ScriptArguments.h"
#include "game/script/ScriptGlobals.h"

#include <string>

namespace TarnelCore {
namespace {

// The location named at the position, else the current one; null when there is none.
zyn::RefCounterPtr<Location> FindScriptLocation(lua_State * state, int position)
{
    const ScriptArguments arguments(state);
    GameState & gameState = GetGameRunner(state).GetGameState();
    if (arguments.IsGiven(position)) {
        return gameState.GetLocationManager().FindLocation(arguments.CheckString(position));
    }
    return gameState.FindCurrentLocation();
}

// Every object of the location that the script name refers to, in layer order.
LocObjectList FindAllByScriptName(const Location & location, const std::string & name)
{
    if (name.empty()) {
        return LocObjectList();
    }
    LocFindObjectsForScriptOperation find(name);
    location.Accept(find, false);
    return find.GetObjects();
}

zyn::RefCounterPtr<LocObject> FirstOf(const LocObjectList & objects)
{
    return objects.empty() ? nullptr : objects.front().Get();
}

} // namespace

zyn::RefCounterPtr<LocObject> FindScriptObject(lua_State * state, int position)
{
    const std::string name = ScriptArguments(state).CheckString(position);
    const Location * location = GetGameRunner(state).GetGameState().FindCurrentLocation();
    return location ? FirstOf(FindAllByScriptName(*location, name)) : nullptr;
}

zyn::RefCounterPtr<LocObject> FindScriptObjectIn(lua_State * state, int locationPosition)
{
    const std::string name = ScriptArguments(state).CheckString(1);
    const zyn::RefCounterPtr<Location> location = FindScriptLocation(state, locationPosition);
    return location ? FirstOf(FindAllByScriptName(*location, name)) : nullptr;
}

zyn::RefCounterPtr<LocPassage> FindScriptPassage(lua_State * state)
{
    const std::string name = ScriptArguments(state).CheckString(1);
    const zyn::RefCounterPtr<Location> location = FindScriptLocation(state, 2);
    if (!location) {
        return nullptr;
    }
    for (const zyn::RefCounterPtr<LocObject> & object : FindAllByScriptName(*location, name)) {
        if (auto * passage = dynamic_cast<LocPassage *>(object.Get())) {
            return passage;
        }
    }
    return nullptr;
}

} // namespace TarnelCore
