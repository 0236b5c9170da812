#include "game/locations/LocObject.h"

#include "game/locations/LocLayer.h"
#include "game/locations/LocLayerId.h"

namespace TarnelCore {

std::string LocObject::GetName() const
{
    return GetDesign().GetLayer().GetObjectName();
}

bool LocObject::MatchesScriptReference(const std::string & reference) const
{
    if (reference == GetName()) {
        return true;
    }
    const std::string * textId = GetTextId();
    if (reference == (textId ? *textId : std::string())) {
        return true;
    }
    return reference == MakeLocLayerId(GetDesign().GetExtractId());
}

} // namespace TarnelCore
