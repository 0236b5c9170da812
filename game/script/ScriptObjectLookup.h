#pragma once

#include "engine/runtime/RefCounter.h"

struct lua_State;

namespace TarnelCore {

class LocObject;
class LocPassage;

// The lookups of location objects by the script name at an argument position (a required
// string). Each gives null when there is no such object or location; the functions then do
// nothing.

// In the current location.
zyn::RefCounterPtr<LocObject> FindScriptObject(lua_State * state, int position);
// The script name is argument 1; the location is named at locationPosition when that holds a
// value other than nil, else the current location is searched.
zyn::RefCounterPtr<LocObject> FindScriptObjectIn(lua_State * state, int locationPosition);
// As FindScriptObjectIn with the location at argument 2, the first such object that is a
// passage.
zyn::RefCounterPtr<LocPassage> FindScriptPassage(lua_State * state);

} // namespace TarnelCore
