#pragma once

#include "engine/graphics/drawables/Graphic.h"

namespace zyn {

// Makes another graphic's placement and stamp available under a second object. It holds no
// reference: the target must outlive the relay.
class GraphicRelay : public Graphic {
public:
    explicit GraphicRelay(Graphic & target) : m_pTarget(&target) {}

    ObjectZPosition GetZPosition() const override { return m_pTarget->GetZPosition(); }
    const RectPlacement & Placement() const override { return m_pTarget->Placement(); }
    RectPlacement & Placement() override { return m_pTarget->Placement(); }
    // Always the target's rectangle without censor and translation.
    RectT<float> GetPlacementRect(bool) const override { return m_pTarget->GetPlacementRect(false); }

private:
    Graphic * m_pTarget;
};

} // namespace zyn
