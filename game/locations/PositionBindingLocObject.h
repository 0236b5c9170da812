#pragma once

#include "game/services/PositionBinding.h"

namespace TarnelCore {

class Location;
class LocObject;

// Where a location object stands on the location screen, in window coordinates; (0, 0)
// while no screen shows its location.
class PositionBindingLocObject : public PositionBinding {
public:
    PositionBindingLocObject(Location & location, LocObject & object);

    zyn::PointT<float> GetPosition() const override;

private:
    zyn::RefCounterPtr<Location> m_pLocation;
    zyn::RefCounterPtr<LocObject> m_pObject;
};

} // namespace TarnelCore
