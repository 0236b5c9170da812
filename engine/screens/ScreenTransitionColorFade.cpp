/*
 * Draws a rectangle of the fade colour over the world area after the screen, with an alpha that
 * follows the progress. It uses a four-vertex primitive renderer that the constructor creates. A
 * shade may call SetStartingShadeOpacity before the fade draws, so that a close to black starts at
 * the shade's darkness rather than at no cover.
 */
#include "engine/screens/ScreenTransitionColorFade.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/VertexFormat.h"

#include <cstring>

namespace zyn {
namespace {

constexpr unsigned c_CoverVertexCount = 4;
constexpr unsigned c_CoverVertexFormat = static_cast<unsigned>(e_VertexFormat::Position);

} // namespace

ScreenTransitionColorFade::ScreenTransitionColorFade(Screen & screen, bool open, Color colour, float duration)
    : ScreenTransitionImpl(screen, open, duration), m_Colour(colour), m_Params(e_Interpolation::Nearest)
{
    GetRenderer().GetGraphicFactory().CreatePrimitiveRenderer(
        c_CoverVertexCount, VertexStructSize(c_CoverVertexFormat), c_CoverVertexFormat, m_pPrimitiveRenderer);
}

void ScreenTransitionColorFade::SetStartingShadeOpacity(float opacity)
{
    // Only an opaque black close fade takes the opacity; any other call leaves the starting
    // opacity at 0.
    const bool opaqueBlack = m_Colour.r == 0 && m_Colour.g == 0 && m_Colour.b == 0 && m_Colour.a == 255;
    if (opaqueBlack && IsCloseTransition()) {
        m_StartingShadeOpacity = opacity;
    }
}

void ScreenTransitionColorFade::RenderScene()
{
    ScreenTransition::RenderScene();
    // The clearance is the part of the cover already gone. For a close with shade opacity 0.5 at
    // progress 1, it is 0.5, so the alpha equals the shade's. At progress 0 it is 0 and the cover
    // is opaque. For an open at progress 1 it is 1, and nothing is drawn.
    const float clearance = (1.0f - m_StartingShadeOpacity) * GetProgress();
    if (clearance >= 1.0f) {
        return;
    }
    Renderer & renderer = GetRenderer();
    RectT<float> world;
    // The cover spans the world rectangle that the current projection maps onto the render
    // target's size.
    renderer.GetWorldProjection().GetMapRects(renderer.GetRenderTarget()->GetSize(), &world, nullptr);
    float vertices[c_CoverVertexCount][3] = {
        {world.left, world.top, 0.0f},
        {world.right, world.top, 0.0f},
        {world.right, world.bottom, 0.0f},
        {world.left, world.bottom, 0.0f},
    };
    PrimitiveRenderer & primitives = *m_pPrimitiveRenderer;
    primitives.PrepareVertices(vertices, c_CoverVertexCount, m_Params, c_ColorOrderRGBA);
    // When the vertex buffer cannot be locked, no cover is drawn for this frame.
    void * locked = primitives.LockVertices(0, c_CoverVertexCount, false);
    if (!locked) {
        return;
    }
    std::memcpy(locked, vertices, sizeof(vertices));
    primitives.UnlockVertices();
    m_Params.color = m_Colour;
    // The colour's own alpha is replaced. For example, a clearance of 0.25 gives 0.75 × 255 =
    // 191.25, which becomes 191.
    m_Params.color.a = static_cast<unsigned char>(static_cast<int>((1.0f - clearance) * 255.0f));
    primitives.RenderPrimitives(0, c_CoverVertexCount, m_Params);
}

} // namespace zyn
