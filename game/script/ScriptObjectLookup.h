#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptArguments.h"

struct lua_State;

namespace TarnelCore {

class LocAnimationCase;
class LocMotion;
class LocObject;
class LocPassage;
class LocTimelinePlayer;
class Location;

// What an animation reference ("object" or "object/case") names: a case of an animation object, or
// else the motion of the object that the whole reference names.
class ScriptTimeline {
public:
    ScriptTimeline() = default;
    explicit ScriptTimeline(LocAnimationCase & animationCase);
    explicit ScriptTimeline(LocMotion & motion);
    ScriptTimeline(const ScriptTimeline &) = default;
    ScriptTimeline & operator=(const ScriptTimeline &) = default;
    ~ScriptTimeline();

    // Null when the reference names nothing that plays.
    LocTimelinePlayer * GetPlayer() const;
    // From the start; a case stops its sound first.
    void Start() const;

private:
    zyn::RefCounterPtr<LocAnimationCase> m_pCase;
    zyn::RefCounterPtr<LocMotion> m_pMotion;
};

// The lookups of location objects by the script name at an argument position (a required
// string). Each gives null when there is no such object or location; the functions then do
// nothing.

// In the current location.
zyn::RefCounterPtr<LocObject> FindScriptObject(lua_State * state, const zyn::ScriptArguments & arguments, int position);
// The script name is argument 1; the location is named at locationPosition when that holds a
// value other than nil, else the current location is searched.
zyn::RefCounterPtr<LocObject> FindScriptObjectIn(lua_State * state, const zyn::ScriptArguments & arguments,
                                                 int locationPosition);
// As FindScriptObjectIn with the location at argument 2, the first such object that is a
// passage.
zyn::RefCounterPtr<LocPassage> FindScriptPassage(lua_State * state, const zyn::ScriptArguments & arguments);
// The animation reference at argument 1 in the location named at locationPosition.
ScriptTimeline FindScriptAnimation(lua_State * state, const zyn::ScriptArguments & arguments, int locationPosition);
// The location named at the position, or the current one when the position holds nothing, nil or
// ""; null when the name is unknown.
zyn::RefCounterPtr<Location> FindScriptLocation(lua_State * state, const zyn::ScriptArguments & arguments,
                                                int position);

} // namespace TarnelCore
