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

ScreenShade::ScreenShade(Screen & shadedScreen, GameContext & context)
    : Screen(context), m_pShadedScreen(&shadedScreen),
      m_pWholeTarget(new WorldProjection(RectT<float>(0.0f, 0.0f, 1.0f, 1.0f)))
{
    const unsigned format = static_cast<unsigned>(e_VertexFormat::Position);
    GetRenderer().GetGraphicFactory().CreatePrimitiveRenderer(4, VertexStructSize(format), format, m_pQuad);
    m_Params.interpolation = static_cast<e_Interpolation>(0);
    m_Params.color = Color(0, 0, 0, 255);
    ReadSettings();
    shadedScreen.GetEvents().AddSink(*this);
}

ScreenShade::ScreenShade(Screen & shadedScreen, GameContext & context, const Color & color)
    : ScreenShade(shadedScreen, context)
{
    m_Params.color = Color(color.r, color.g, color.b, 255);
    m_Alpha = static_cast<float>(color.a) / 255.0f;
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

// The quad is drawn through a projection of its own that stretches a unit square over the
// whole target: the screens' world may fill only the middle of a screen of another aspect,
// while a location beneath may fill it all.
void ScreenShade::DrawQuad()
{
    Renderer & renderer = GetRenderer();
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(m_pWholeTarget.Get());
    const float vertices[4][3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    RenderQuad(*m_pQuad, vertices, m_Params);
    renderer.SetWorldProjection(previous.Get());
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
