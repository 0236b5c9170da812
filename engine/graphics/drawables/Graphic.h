#pragma once

#include "engine/graphics/view/RectPlacement.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ZPosition.h"

namespace zyn {

class Renderer;

// Everything the engine draws: a placement in world units, the stamp of its last draw and
// the rectangle it covers. Copies copy the stamp, the own placement and the external
// placement pointer. The count is virtual, so an object that is also a T-object has one.
class Graphic : public virtual RefCounter {
public:
    Graphic() = default;
    Graphic(const Graphic &) = default;
    Graphic & operator=(const Graphic &) = default;

    virtual ObjectZPosition GetZPosition() const { return m_ZPosition; }
    // The external placement when one is set, else the own one.
    virtual const RectPlacement & Placement() const;
    virtual RectPlacement & Placement();
    // The world rectangle covered; full is passed on to RectPlacement::GetTopLeft.
    virtual RectT<float> GetPlacementRect(bool full) const = 0;
    // Shares another placement (not owned); null returns to the own one.
    virtual void SetExternalPlacement(RectPlacement * placement) { m_pExternalPlacement = placement; }

    // Takes the next object stamp from the renderer; every Render that really draws calls
    // it first, so hit tests can tell which object was drawn on top.
    void UpdateZPosition(Renderer & renderer);

private:
    ObjectZPosition m_ZPosition;
    RectPlacement m_Placement;
    RectPlacement * m_pExternalPlacement = nullptr;
};

} // namespace zyn
