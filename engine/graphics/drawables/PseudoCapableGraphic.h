#pragma once

#include "engine/graphics/drawables/InertCapableGraphic.h"

namespace zyn {

// Lets a plain Graphic stand where a CapableGraphic is required: placement, rectangle and
// stamp are the wrapped graphic's, the capabilities are inert, and Render draws nothing
// (whoever owns the wrapped graphic draws it).
class PseudoCapableGraphic : public InertCapableGraphic {
public:
    explicit PseudoCapableGraphic(Graphic & graphic) : m_pGraphic(&graphic) {}
    PseudoCapableGraphic(const PseudoCapableGraphic &) = default;
    PseudoCapableGraphic & operator=(const PseudoCapableGraphic &) = default;

    ObjectZPosition GetZPosition() const override { return m_pGraphic->GetZPosition(); }
    const RectPlacement & Placement() const override { return m_pGraphic->Placement(); }
    RectPlacement & Placement() override { return m_pGraphic->Placement(); }
    RectT<float> GetPlacementRect(bool full) const override { return m_pGraphic->GetPlacementRect(full); }
    void SetExternalPlacement(RectPlacement * placement) override { m_pGraphic->SetExternalPlacement(placement); }

private:
    RefCounterPtr<Graphic> m_pGraphic;
};

} // namespace zyn
