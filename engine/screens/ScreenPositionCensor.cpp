#include "engine/screens/ScreenPositionCensor.h"

#include "engine/screens/Screen.h"

namespace zyn {

void ScreenPositionCensor::AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const
{
    if (xOrigin == e_RelPos::Absolute && yOrigin == e_RelPos::Absolute) {
        return;
    }
    RectT<float> screen;
    m_pScreen->GetScreenRect(screen);
    AddRelPosOrigin(xOrigin, yOrigin, screen, position);
}

} // namespace zyn
