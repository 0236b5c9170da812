/*
 * Runs a script-reference search over the location and keeps the first object it finds.
 */
#include "game/locations/FindLocObjectForScript.h"

#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/Location.h"

namespace TarnelCore {

bool FindLocObjectForScript(zyn::RefCounterPtr<LocObject> & out, const Location & location,
                            const std::string & reference)
{
    if (reference.empty()) {
        return false;
    }
    LocFindObjectsForScriptOperation find(reference);
    location.Accept(find, false);
    const LocObjectList & objects = find.GetObjects();
    // When nothing matches, out is set to null; only an empty reference leaves out as it was.
    out = objects.empty() ? nullptr : objects.front().Get();
    return static_cast<bool>(out);
}

} // namespace TarnelCore
