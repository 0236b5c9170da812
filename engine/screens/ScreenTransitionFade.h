#pragma once

#include "engine/screens/ScreenTransitionImpl.h"

namespace zyn {

// Fades the screen in from invisible, or out to invisible, through the renderer's global
// alpha; the layers below show through meanwhile.
class ScreenTransitionFade : public ScreenTransitionImpl {
public:
    ScreenTransitionFade(Screen & screen, bool open, float duration) : ScreenTransitionImpl(screen, open, duration) {}

    bool IsTransparent() const override { return GetProgress() < 1.0f; }
    void RenderScene() override;
};

} // namespace zyn
