/*
 * Keeps the shade around close-ups ("disclosures") in step with the location's events. When a
 * close-up with a shade layer opens, slot 2 fades in on that layer, hit tests are bound to it,
 * zoom resets and scrolling is blocked under one name; a close undoes these. The constructor
 * replays the close-ups already open before it registers as a sink.
 */
#include "game/locations/screen/LocDisclosureShade.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/resources/SettingsNode.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"
#include "game/locations/LocDisclosure.h"
#include "game/locations/LocLayer.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

const char c_DisclosureScrollBlock[] = "disclosure";
constexpr int c_Slot = 2;

} // namespace

LocDisclosureShade::LocDisclosureShade(LocationScreen & screen) : m_Screen(screen)
{
    const zyn::RefCounterPtr<zyn::SettingsNode> effects = zyn::EasySettings("project/Effects");
    // The setting is clamped to [0, 1] and then turned into 8-bit alpha: 0.6 gives lround(153.0) =
    // 153.
    const float alpha = std::min(std::max(effects->GetFloat("CloseupShadeAlpha", 0.6f), 0.0f), 1.0f);
    m_ShadeColor = zyn::Color(0, 0, 0, static_cast<std::uint8_t>(std::lround(alpha * 255.0f)));
    m_FadeTime = effects->GetFloat("ObjectFadeDuration", 0.5f);
    Location & location = screen.GetLocation();
    for (const auto & disclosure : location.GetGameState().GetDisclosures()) {
        if (disclosure->IsOpen()) {
            OnDisclosureOpened(location, *disclosure);
        }
    }
    location.AddSink(*this);
}

LocDisclosureShade::~LocDisclosureShade()
{
    m_Screen.GetLocation().RemoveSink(*this);
}

void LocDisclosureShade::OnDisclosureOpened(Location & location, LocDisclosure & disclosure)
{
    // Without a shade layer, only the sound plays.
    if (LocLayer * layer = disclosure.GetShadeLayer()) {
        m_Screen.SetShade(layer, c_Slot, m_ShadeColor, m_FadeTime, LocRenderLayerBack);
        location.SetHitTestBoundLayer(layer);
        m_Screen.ResetZoom();
        m_Screen.SetScrollAllowed(false, c_DisclosureScrollBlock);
        disclosure.CenterOnMaster();
    }
    StartSound(disclosure.GetParameter("open_sound"));
}

void LocDisclosureShade::OnDisclosureClosed(Location & location, LocDisclosure & disclosure)
{
    if (disclosure.GetShadeLayer()) {
        // A null layer keeps the slot on its current layer, so the shade fades out where it was.
        m_Screen.SetShade(nullptr, c_Slot, zyn::Color::NoColor(), m_FadeTime, LocRenderLocationTop);
        location.SetHitTestBoundLayer(nullptr);
        m_Screen.SetScrollAllowed(true, c_DisclosureScrollBlock);
    }
    StartSound(disclosure.GetParameter("close_sound"));
}

void LocDisclosureShade::StartSound(const std::string & event) const
{
    const zyn::GameContext & context = m_Screen.GetContext();
    if (!event.empty() && context.HasSound()) {
        context.GetSound().CadiEngine().StartSound(event, false);
    }
}

} // namespace TarnelCore
