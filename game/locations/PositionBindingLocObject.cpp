#include "game/locations/PositionBindingLocObject.h"

#include "engine/graphics/view/CoordConv.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationInfoScreen.h"

namespace TarnelCore {

PositionBindingLocObject::PositionBindingLocObject(Location & location, LocObject & object)
    : m_Location(&location), m_Object(&object)
{
}

zyn::PointT<float> PositionBindingLocObject::GetPosition() const
{
    const LocationInfoScreen * screen = m_Location->GetScreen();
    if (!screen) {
        return {};
    }
    return screen->GetCoordConv().WorldToWindowFloat(m_Object->GetCenter());
}

} // namespace TarnelCore
