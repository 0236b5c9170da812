#pragma once

#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/services/PositionBinding.h"

namespace zyn {
class TObject;
}

namespace TarnelCore {

// The centre of a T-object, or another point of its rectangle, in the window coordinates of the
// screen that owns it. The screen is held through its screen pointer, so the binding follows it
// when it is recreated.
class PositionBindingTObject : public PositionBinding {
public:
    explicit PositionBindingTObject(zyn::TObject & object);

    zyn::PointT<float> GetPosition() const override;
    zyn::PointT<float> GetAnchorPosition(const zyn::PointT<float> & anchor) const override;

private:
    zyn::ScreenRefCounterPtr<zyn::Screen> m_pScreen;
    zyn::RefCounterPtr<zyn::TObject> m_pObject;
};

} // namespace TarnelCore
