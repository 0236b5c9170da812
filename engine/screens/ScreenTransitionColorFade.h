#pragma once

#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/RenderingParams.h"
#include "engine/runtime/Color.h"
#include "engine/screens/ScreenTransitionImpl.h"

namespace zyn {

// Covers the screen with a solid colour that clears as the screen opens, or thickens as it
// closes. It waits for the transition before it in a sequence to end, so that two colour
// fades pass through the full colour.
class ScreenTransitionColorFade : public ScreenTransitionImpl {
public:
    ScreenTransitionColorFade(Screen & screen, bool open, Color colour, float duration);

    // Lets a close fade to black start from the darkness of a shade that already covers the
    // screen; nothing for other colours or open fades.
    void SetStartingShadeOpacity(float opacity);

    bool IsWaitForPreviousOver() const override { return true; }
    void RenderScene() override;

private:
    Color m_Colour;
    float m_StartingShadeOpacity = 0.0f;
    RefCounterPtr<PrimitiveRenderer> m_pPrimitiveRenderer;
    RenderingParams m_Params;
};

} // namespace zyn
