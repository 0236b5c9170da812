#pragma once

#include "engine/runtime/Point.h"
#include "engine/screens/ScreenTransitionImpl.h"

namespace zyn {

// Slides the screen in from the side its direction points to, or out to that side. The slide
// starts where the screen's own rectangle just touches the visible area, so a popup smaller
// than the view does not travel a whole view.
class ScreenTransitionMove : public ScreenTransitionImpl {
public:
    ScreenTransitionMove(Screen & screen, bool open, PointT<float> direction, float duration);

    bool IsTransparent() const override { return GetProgress() < 1.0f; }
    void RenderScene() override;

    // The progress at which the screen would just touch the visible area.
    float GetStart() const { return m_Start; }

private:
    static float ComputeStart(const Screen & screen, const PointT<float> & direction);

    PointT<float> m_Direction;
    float m_Start;
};

} // namespace zyn
