/*
 * Finds an attribute by exact name with a linear scan, and empties a list, which destroys the
 * attributes it owns.
 */
#include "game/locations/LocAttribute.h"

namespace TarnelCore {

int FindLocAttribute(const std::string & name, const LocAttributeList & attributes)
{
    // The first match wins, so later attributes of the same kind are never found.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i]->GetName() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ClearLocAttributes(LocAttributeList & attributes)
{
    attributes.clear();
}

} // namespace TarnelCore
