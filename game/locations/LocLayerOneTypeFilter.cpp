/*
 * Accepts a layer only when its type equals the one given at construction.
 */
#include "game/locations/LocLayerOneTypeFilter.h"

#include "game/locations/LocLayer.h"

namespace TarnelCore {

bool LocLayerOneTypeFilter::Accept(const LocLayer & layer) const
{
    return layer.GetType() == m_LayerType;
}

} // namespace TarnelCore
