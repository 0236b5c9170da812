#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace TarnelCore {

class LocObject;
class Location;

// The object that a script's reference names (its name, its text id, "~" and its extract
// id, or a multi-position object's current layer): the first in layer order when several
// do. An empty reference names nothing and leaves out alone; false when nothing matches.
bool FindLocObjectForScript(zyn::RefCounterPtr<LocObject> & out, const Location & location,
                            const std::string & reference);

} // namespace TarnelCore
