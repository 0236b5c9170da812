/*
 * Keeps a fill rectangle the size of the screen's world projection view rectangle on every calc
 * pass of the attached layer, and renders it only in that layer's render pass of the matching
 * type. FadeTo stores, per channel, the difference between the target and the colour shown now.
 * Each later calc step sets the colour to the target less the share of those differences still
 * left, so the fade is linear and ends exactly on the target. Attach registers the drawer as an
 * event sink of one layer at a time, and the destructor detaches it.
 */
#include "game/locations/LocationShadeDrawer.h"

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/view/WorldProjection.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocationInfoScreen.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

// The channels are widened to int so that a difference below zero can be held; e.g. alpha going
// from 200 to 50 gives -150.
std::array<int, 4> Channels(const zyn::Color & color)
{
    return {color.r, color.g, color.b, color.a};
}

} // namespace

LocationShadeDrawer::LocationShadeDrawer(LocationInfoScreen & screen)
    : m_Screen(screen), m_pFill(new zyn::FillRect(screen.GetRenderer(), 0.0f, 0.0f, zyn::Color::NoColor()))
{
}

LocationShadeDrawer::~LocationShadeDrawer()
{
    // Removes the sink from its layer before the drawer goes away, so that layer sends it no more
    // events.
    Attach(nullptr, m_RenderLayer);
}

void LocationShadeDrawer::Attach(LocLayer * layer, int renderLayer)
{
    // Leaves the old layer before joining the new one, so attaching to the same layer again does
    // not register twice.
    if (m_pLayer) {
        m_pLayer->GetLayerEvents().RemoveSink(*this);
    }
    m_pLayer = layer;
    m_RenderLayer = renderLayer;
    if (m_pLayer) {
        m_pLayer->GetLayerEvents().AddSink(*this);
    }
}

const zyn::Color & LocationShadeDrawer::GetColor() const
{
    return m_pFill->GetColor();
}

void LocationShadeDrawer::SetColor(const zyn::Color & color)
{
    m_pFill->SetColor(color);
}

void LocationShadeDrawer::FadeTo(const zyn::Color & target, float fadeTime)
{
    const std::array<int, 4> from = Channels(GetColor());
    const std::array<int, 4> to = Channels(target);
    for (std::size_t i = 0; i < to.size(); ++i) {
        m_Differences[i] = to[i] - from[i];
    }
    m_Target = target;
    m_FadeTime = fadeTime;
    m_Elapsed = 0.0f;
    // A fade of no time would never take a step: the colour is there at once.
    if (!(fadeTime > 0.0f)) {
        SetColor(target);
    }
}

void LocationShadeDrawer::OnLayerCalc(LocLayer & /*layer*/, float frameTime)
{
    const zyn::RectT<float> view = m_Screen.GetWorldProjection().GetViewRect();
    m_pFill->Placement().SetPosition(view.left, view.top, zyn::e_ValueTerm::Term0);
    m_pFill->SetSize(view.GetWidth(), view.GetHeight());
    // With nothing left to fade, only the rectangle's tracking of the view above runs; at start
    // both times are 0, so this returns at once.
    if (!(m_Elapsed < m_FadeTime)) {
        return;
    }
    m_Elapsed = std::min(m_Elapsed + frameTime, m_FadeTime);
    // The share of the fade still to go, from 1 down to 0; e.g. a fade of 2 s after 0.5 s gives
    // 0.75, so a channel going from 0 to 200 reads 200 - 200 * 0.75 = 50.
    const float left = (m_FadeTime - m_Elapsed) / m_FadeTime;
    const std::array<int, 4> target = Channels(m_Target);
    std::array<std::uint8_t, 4> now{};
    for (std::size_t i = 0; i < target.size(); ++i) {
        // Rounded to the nearest integer; the value lies between the start and the target, so it
        // fits in a byte.
        now[i] = static_cast<std::uint8_t>(std::lround(static_cast<float>(target[i]) - static_cast<float>(m_Differences[i]) * left));
    }
    SetColor(zyn::Color(now[0], now[1], now[2], now[3]));
}

void LocationShadeDrawer::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    if (renderLayer == m_RenderLayer) {
        m_pFill->Render();
    }
}

} // namespace TarnelCore
