/*
 * Gives a location object's centre converted from world to window coordinates by the coordinate
 * converter of the screen showing its location. The result is read anew on each call, and the
 * binding holds counted references to both the location and the object.
 */
#include "game/locations/PositionBindingLocObject.h"

#include "engine/graphics/view/CoordConv.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationInfoScreen.h"

namespace TarnelCore {

PositionBindingLocObject::PositionBindingLocObject(Location & location, LocObject & object)
    : m_pLocation(&location), m_pObject(&object)
{
}

zyn::PointT<float> PositionBindingLocObject::GetPosition() const
{
    const LocationInfoScreen * screen = m_pLocation->GetScreen();
    if (!screen) {
        return {};
    }
    return screen->GetCoordConv().WorldToWindowFloat(m_pObject->GetCenter());
}

} // namespace TarnelCore
