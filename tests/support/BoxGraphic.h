#pragma once

#include "engine/graphics/drawables/CapableGraphicStaticImpl.h"
#include "engine/graphics/renderer/Renderer.h"

namespace zyn::test {

// A capable graphic of a fixed size that counts its renders and, given a renderer, stamps
// itself on every render like a real drawable.
class BoxGraphic : public CapableGraphicStaticImpl {
public:
    BoxGraphic(float width, float height, Renderer * renderer = nullptr)
        : m_Width(width), m_Height(height), m_pRenderer(renderer)
    {
    }

    RectT<float> GetPlacementRect(bool full) const override { return Placement().GetRect(m_Width, m_Height, full); }
    void Render() override
    {
        ++m_RenderCount;
        if (m_pRenderer) {
            UpdateZPosition(*m_pRenderer);
        }
    }

    int GetRenderCount() const { return m_RenderCount; }

private:
    float m_Width;
    float m_Height;
    Renderer * m_pRenderer;
    int m_RenderCount = 0;
};

} // namespace zyn::test
