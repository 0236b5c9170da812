#pragma once

#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/RenderingParams.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenRefCounterPtr.h"

namespace zyn::impl {

// Darkens the main screen under popups: one quad over the whole target, stripes beside the
// world included, black at the opacity 1 - "Transparency" of "framework/PauseShade" or of a
// colour of its own (its alpha the opacity), fading in and out as "framework/PauseShade" says.
// When the shaded screen leaves with a fade to a colour, the shade hands its darkness to that
// fade and draws nothing more.
class ScreenShade : public Screen, public ScreenEventSink {
public:
    static constexpr float c_DefaultTransparency = 0.5f;
    static constexpr float c_DefaultDuration = 0.5f;

    ScreenShade(Screen & shadedScreen, GameContext & context);
    ScreenShade(Screen & shadedScreen, GameContext & context, const Color & color);
    ~ScreenShade() override;

    float GetAlpha() const { return m_Alpha; }
    float GetLastEffectiveAlpha() const { return m_LastEffectiveAlpha; }
    bool IsSuppressed() const { return m_Suppressed; }

    void CalcScene() override {}
    void RenderScene() override;

    void OnScreenTransitionStarted(Screen & screen, RefCounterPtr<ScreenTransition> transition) override;

private:
    void ReadSettings();
    void DrawQuad();

    float m_Alpha = 1.0f - c_DefaultTransparency;
    ScreenRefCounterPtr<Screen> m_pShadedScreen;
    RefCounterPtr<PrimitiveRenderer> m_pQuad;
    RefCounterPtr<WorldProjection> m_pWholeTarget;
    RenderingParams m_Params;
    float m_LastEffectiveAlpha = 0.0f;
    bool m_Suppressed = false;
};

} // namespace zyn::impl
