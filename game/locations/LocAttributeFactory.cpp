/*
 * Knows only the pivot kind; a null result lets LocAttributeManager ask its next factory.
 */
#include "game/locations/LocAttributeFactory.h"

#include "game/locations/LocAttributePivot.h"

namespace TarnelCore {

std::unique_ptr<LocAttribute> LocKnownAttributeFactory::Create(const std::string & name) const
{
    if (name == LocAttributePivot::c_Name) {
        return std::make_unique<LocAttributePivot>();
    }
    return nullptr;
}

} // namespace TarnelCore
