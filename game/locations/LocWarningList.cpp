#include "game/locations/LocWarningList.h"

#include "game/locations/LocLayer.h"

namespace TarnelCore {

void LocWarningList::AddWarning(const std::string & text)
{
    m_Warnings.push_back(text);
}

void LocWarningList::AddWarning(const LocLayer & layer, const std::string & text)
{
    m_Warnings.push_back(layer.GetName(true) + ": " + text);
}

} // namespace TarnelCore
