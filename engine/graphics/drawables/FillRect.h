#pragma once

#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/RenderingParams.h"

namespace zyn {

// A solid rectangle of world units in one colour.
class FillRect : public Graphic {
public:
    FillRect(Renderer & renderer, float width, float height, const Color & color);

    void SetSize(float width, float height);
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    void SetColor(const Color & color) { m_Params.color = color; }
    const Color & GetColor() const { return m_Params.color; }

    RectT<float> GetPlacementRect(bool full) const override;
    // Stamped always; drawn unless the colour is fully transparent.
    void Render();

private:
    Renderer * m_pRenderer;
    float m_Width;
    float m_Height;
    RenderingParams m_Params;
    RefCounterPtr<PrimitiveRenderer> m_pQuad;
};

} // namespace zyn
