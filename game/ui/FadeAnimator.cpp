/*
 * Advances and draws the fade shield: a cover rectangle sized to the shield's projected rect and a
 * loading text, both made once in the constructor. Start sets the direction and speed and tells
 * the shield's sinks a fade began. Update moves the alpha by speed times dt, writes it into the
 * colour's top byte and refits the cover. Render draws nothing while the alpha is 0.
 */
#include "game/ui/FadeAnimator.h"

#include "engine/graphics/drawables/FillRect.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/tobjects/TText.h"
#include "game/ui/ArgbColor.h"
#include "game/ui/FadeShieldScreen.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char c_LoadingTextPath[] = "project/Screens/GameUI/LoadingText";

zyn::RefCounterPtr<zyn::TText> MakeLoadingText(zyn::Screen & shield)
{
    zyn::RefCounterPtr<zyn::SettingsNode> node;
    zyn::ResourceLoader::Instance().Settings().GetSettingsNode(zyn::XmlPath(c_LoadingTextPath), node);
    return zyn::RefCounterPtr<zyn::TText>(new zyn::TText(shield, *node));
}

} // namespace

FadeAnimator::FadeAnimator(FadeShieldScreen & shield, float defaultDuration)
    : m_Shield(shield),
      m_pCover(new zyn::FillRect(shield.GetRenderer(), 0.0f, 0.0f, ColorFromArgb(c_Black))),
      m_pLoadingText(MakeLoadingText(shield)),
      m_DefaultDuration(defaultDuration > 0.0f ? defaultDuration : 1.0f)
{
}

FadeAnimator::~FadeAnimator() = default;

void FadeAnimator::StartFadeOut(std::uint32_t colour, bool showText, float duration)
{
    m_Colour = colour;
    m_ShowText = showText;
    m_Alpha = 0.0f;
    Start(1, duration);
}

void FadeAnimator::StartFadeIn(float duration)
{
    Start(-1, duration);
}

void FadeAnimator::Start(int direction, float duration)
{
    m_Direction = direction;
    // Speed is alpha per second: a 0.5-second fade gives 2, so a 0.1-second frame moves the alpha
    // by 0.2.
    m_Speed = 1.0f / (duration > 0.0f ? duration : m_DefaultDuration);
    m_Shield.Signal(&FadeShieldEventSink::OnFadeShieldChanged, m_Shield, true);
}

void FadeAnimator::Update(float dt)
{
    // The end is noticed on the call after the alpha reaches it, so IsOver turns true one Update
    // late.
    if ((m_Direction > 0 && m_Alpha >= 1.0f) || (m_Direction < 0 && m_Alpha <= 0.0f)) {
        m_Direction = 0;
    }
    if (m_Direction == 0) {
        return;
    }
    m_Alpha = std::clamp(m_Alpha + m_Speed * dt * static_cast<float>(m_Direction), 0.0f, 1.0f);
    // Truncated: 0.999 becomes byte 254, and only the clamped 1.0 gives 255.
    const std::uint32_t alphaByte = static_cast<std::uint32_t>(m_Alpha * 255.0f);
    m_Colour = (m_Colour & 0x00FFFFFFu) | alphaByte << 24;
    m_pCover->SetColor(ColorFromArgb(m_Colour));
    PlaceCover();
    // The text follows the cube of the alpha: at half cover it shows at 0.125, so it appears late
    // in a fade out.
    m_pLoadingText->GetText().SetAlpha(m_Alpha * m_Alpha * m_Alpha, zyn::e_ValueTerm::Term0);
}

void FadeAnimator::PlaceCover()
{
    zyn::RectT<float> window;
    m_Shield.GetProjectedRect(window);
    m_pCover->SetSize(window.right - window.left, window.bottom - window.top);
    m_pCover->Placement().SetPosition(window.left, window.top, zyn::e_ValueTerm::Term0);
}

void FadeAnimator::Render()
{
    if (m_Alpha <= 0.0f) {
        return;
    }
    m_pCover->Render();
    if (m_ShowText) {
        m_pLoadingText->Render();
    }
}

} // namespace TarnelCore
