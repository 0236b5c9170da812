/*
 * Draws the screen under a global alpha equal to the progress, then restores the renderer's
 * previous alpha. The previous alpha is replaced, not multiplied. At full progress the screen is
 * drawn unchanged.
 */
#include "engine/screens/ScreenTransitionFade.h"

#include "engine/graphics/renderer/Renderer.h"

namespace zyn {

void ScreenTransitionFade::RenderScene()
{
    if (GetProgress() >= 1.0f) {
        ScreenTransition::RenderScene();
        return;
    }
    Renderer & renderer = GetRenderer();
    const float previous = renderer.SetGlobalAlpha(GetProgress());
    ScreenTransition::RenderScene();
    renderer.SetGlobalAlpha(previous);
}

} // namespace zyn
