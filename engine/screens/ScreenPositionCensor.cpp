#include "engine/screens/ScreenPositionCensor.h"

#include "engine/screens/Screen.h"

namespace zyn {

void ScreenPositionCensor::AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const
{
    if (xOrigin == e_RelPos::Absolute && yOrigin == e_RelPos::Absolute) {
        return;
    }
    // The window's world rectangle, not GetScreenRect: a described screen places itself
    // with this censor, and its own rectangle depends on that placement.
    RectT<float> screen;
    m_pScreen->GetProjectedRect(screen);
    AddRelPosOrigin(xOrigin, yOrigin, screen, position);
}

} // namespace zyn
