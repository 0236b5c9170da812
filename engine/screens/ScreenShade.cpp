#include "engine/screens/ScreenShade.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/RenderQuad.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/ScreenTransitionColorFade.h"

#include <algorithm>

namespace zyn::impl {
namespace {

float Clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

} // namespace

ScreenShade::ScreenShade(Screen & shadedScreen, GameContext & context) : Screen(context), m_pShadedScreen(&shadedScreen)
{
    const unsigned format = static_cast<unsigned>(e_VertexFormat::Position);
    GetRenderer().GetGraphicFactory().CreatePrimitiveRenderer(4, VertexStructSize(format), format, m_pQuad);
    m_Params.interpolation = static_cast<e_Interpolation>(0);
    m_Params.color = Color(0, 0, 0, 255);
    ReadSettings();
    shadedScreen.GetEvents().AddSink(*this);
}

ScreenShade::~ScreenShade()
{
    if (m_pShadedScreen) {
        m_pShadedScreen->GetEvents().RemoveSink(*this);
    }
}

// Opacities outside [0, 1] would darken more than black or brighten through blending, so
// the transparency is clamped.
void ScreenShade::ReadSettings()
{
    float showDuration = c_DefaultDuration;
    float removeDuration = c_DefaultDuration;
    try {
        RefCounterPtr<SettingsNode> node;
        if (ResourceLoader::Instance().Settings().GetSettingsNodeEx(XmlPath("framework/PauseShade"), node)) {
            m_Alpha = 1.0f - Clamp01(node->GetFloat("Transparency", c_DefaultTransparency));
            showDuration = node->GetFloat("ShowDuration", c_DefaultDuration);
            removeDuration = node->GetFloat("RemoveDuration", c_DefaultDuration);
        }
    } catch (const Exception &) {
        // The shade keeps what was read before the failure.
    }
    SetTransition(e_Transition::Open, TransitionInfo(e_TransitionEffect::Fade, showDuration));
    SetTransition(e_Transition::Close, TransitionInfo(e_TransitionEffect::Fade, removeDuration));
}

void ScreenShade::RenderScene()
{
    if (m_Suppressed) {
        return;
    }
    Renderer & renderer = GetRenderer();
    const float previous = renderer.SetGlobalAlpha(1.0f);
    const float effective = Clamp01(m_Alpha * previous);
    m_LastEffectiveAlpha = effective;
    if (effective != 0.0f) {
        renderer.SetGlobalAlpha(effective);
        DrawQuad();
    }
    renderer.SetGlobalAlpha(previous);
}

void ScreenShade::DrawQuad()
{
    RectT<float> r;
    if (!GetRenderer().GetMapRects(&r, nullptr)) {
        return;
    }
    const float vertices[4][3] = {{r.left, r.top, 0.0f}, {r.right, r.top, 0.0f}, {r.right, r.bottom, 0.0f},
                                  {r.left, r.bottom, 0.0f}};
    RenderQuad(*m_pQuad, vertices, m_Params);
}

void ScreenShade::OnScreenTransitionStarted(Screen &, RefCounterPtr<ScreenTransition> transition)
{
    auto * fade = dynamic_cast<ScreenTransitionColorFade *>(transition.Get());
    if (!fade) {
        return;
    }
    // The fade starts from the darkness the shade drew.
    fade->SetStartingShadeOpacity(m_LastEffectiveAlpha);
    m_Suppressed = true;
}

} // namespace zyn::impl
