#pragma once

#include "engine/graphics/sprites/SpriteTerms.h"
#include "engine/graphics/view/RectPlacement.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocLayer.h"

namespace TarnelCore {

// The graphic that shows a location object, as far as the object's game state keeps it:
// its placement with the translation terms, its rotation terms, the render layer type it
// draws in, and its colour.
class LocGraphic : public zyn::RefCounter {
public:
    zyn::RectPlacement & Placement() { return m_Placement; }
    const zyn::RectPlacement & Placement() const { return m_Placement; }
    zyn::SpriteTerms & Terms() { return m_Terms; }
    const zyn::SpriteTerms & Terms() const { return m_Terms; }

    int GetRenderLayer() const { return m_RenderLayer; }
    void SetRenderLayer(int renderLayer) { m_RenderLayer = renderLayer; }
    const zyn::Color & GetColor() const { return m_Color; }
    int GetColorMode() const { return m_ColorMode; }
    void SetColor(const zyn::Color & color, int mode)
    {
        m_Color = color;
        m_ColorMode = mode;
    }

private:
    zyn::RectPlacement m_Placement;
    zyn::SpriteTerms m_Terms;
    int m_RenderLayer = LocRenderLayer;
    zyn::Color m_Color = zyn::Color(255, 255, 255, 255);
    int m_ColorMode = 0;
};

} // namespace TarnelCore
