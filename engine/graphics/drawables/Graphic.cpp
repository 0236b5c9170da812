/*
 * Chooses between a graphic's own placement and the external one, and stamps the graphic with the
 * renderer's next object z position.
 */
#include "engine/graphics/drawables/Graphic.h"

#include "engine/graphics/renderer/Renderer.h"

namespace zyn {

const RectPlacement & Graphic::Placement() const
{
    return m_pExternalPlacement ? *m_pExternalPlacement : m_Placement;
}

RectPlacement & Graphic::Placement()
{
    return m_pExternalPlacement ? *m_pExternalPlacement : m_Placement;
}

void Graphic::UpdateZPosition(Renderer & renderer)
{
    m_ZPosition = renderer.NextObjectZPosition();
}

} // namespace zyn
