#pragma once

#include "engine/graphics/view/RectPlacement.h"

namespace zyn {

class Screen;

// Measures positions from the edges and centres of the world rectangle that the window
// shows, so that a placement naming an edge follows the window's current size. Does not hold
// the screen.
class ScreenPositionCensor : public PositionCensor {
public:
    explicit ScreenPositionCensor(Screen & screen) : m_pScreen(&screen) {}

    void AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const override;

private:
    Screen * m_pScreen;
};

} // namespace zyn
