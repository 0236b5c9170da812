/*
 * Draws a solid rectangle. The constructor creates a four-vertex, position-only primitive
 * renderer. Render takes a fresh z stamp, builds the rectangle from the placement and the stored
 * size, and sends its corners with the stored colour through RenderQuad.
 */
#include "engine/graphics/drawables/FillRect.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/RenderQuad.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/VertexFormat.h"


namespace zyn {

FillRect::FillRect(Renderer & renderer, float width, float height, const Color & color)
    : m_pRenderer(&renderer), m_Width(width), m_Height(height)
{
    m_Params.color = color;
    const unsigned format = static_cast<unsigned>(e_VertexFormat::Position);
    // Four position-only vertices make one quad; the factory fills m_pQuad through the out
    // parameter, and every Render draws through it.
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(4, VertexStructSize(format), format, m_pQuad);
}

void FillRect::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
}

RectT<float> FillRect::GetPlacementRect(bool full) const
{
    return Placement().GetRect(m_Width, m_Height, full);
}

void FillRect::Render()
{
    UpdateZPosition(*m_pRenderer);
    if (m_Params.color.a == 0) {
        return;
    }
    // The full rectangle, so any censor and translation on the placement apply.
    const RectT<float> r = GetPlacementRect(true);
    // Corners go bottom-left, top-left, top-right, bottom-right, all at depth 0.
    const float vertices[4][3] = {{r.left, r.bottom, 0.0f}, {r.left, r.top, 0.0f}, {r.right, r.top, 0.0f},
                                  {r.right, r.bottom, 0.0f}};
    RenderQuad(*m_pQuad, vertices, m_Params);
}

} // namespace zyn
