/*
 * Draws a FadeAnimator over its owner's picture and advances it by the clock's frame time in each
 * CalcScene. On the frame a running fade becomes over, sinks hear OnFadeShieldChanged with false;
 * while an over fade holds alpha at 1 or more, the cursor is set to standard on every frame.
 */
#include "game/ui/FadeShieldScreen.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/CursorManager.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "game/ui/FadeAnimator.h"

namespace TarnelCore {
namespace {

float ReadDefaultDuration()
{
    return zyn::EasySettings(zyn::XmlPath("project/Effects/LocationFade"))->GetFloat("DefaultFadeDuration", 1.0f);
}

} // namespace

FadeShieldScreen::FadeShieldScreen(zyn::Screen & owner)
    : Screen(owner.GetContext()), m_Owner(owner), m_pAnimator(new FadeAnimator(*this, ReadDefaultDuration()))
{
}

FadeShieldScreen::~FadeShieldScreen() = default;

zyn::WorldProjection & FadeShieldScreen::GetWorldProjection() const
{
    return m_Owner.GetWorldProjection();
}

void FadeShieldScreen::CalcScene()
{
    // Read before Update, so the false signal is sent once, on the frame the fade ends, and not on
    // every idle frame after it.
    const bool wasOver = m_pAnimator->IsOver();
    m_pAnimator->Update(GetClock().GetTimeDelta());
    if (!m_pAnimator->IsOver()) {
        return;
    }
    if (!wasOver) {
        Signal(&FadeShieldEventSink::OnFadeShieldChanged, *this, false);
    }
    if (m_pAnimator->GetAlpha() >= 1.0f) {
        GetCursorManager().SetCursor(zyn::e_Cursor::Standard, std::string());
    }
}

void FadeShieldScreen::RenderScene()
{
    Screen::RenderScene();
    zyn::Renderer & renderer = GetRenderer();
    const zyn::RefCounterPtr<zyn::WorldProjection> previous = renderer.SetWorldProjection(&GetWorldProjection());
    m_pAnimator->Render();
    renderer.SetWorldProjection(previous.Get());
}

} // namespace TarnelCore
