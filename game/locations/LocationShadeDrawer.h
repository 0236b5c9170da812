#pragma once

#include "engine/runtime/Color.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocLayerEventSink.h"

#include <array>

namespace zyn {
class FillRect;
}

namespace TarnelCore {

class LocLayer;
class LocationInfoScreen;

// One shade slot of the location screen: a rectangle over the visible part of the location,
// drawn in the pass of one render layer type of the layer it is attached to, whose colour
// fades linearly, channel by channel, to the last colour asked for.
class LocationShadeDrawer : public LocLayerEventSink {
public:
    explicit LocationShadeDrawer(LocationInfoScreen & screen);
    ~LocationShadeDrawer() override;
    LocationShadeDrawer(const LocationShadeDrawer &) = delete;
    LocationShadeDrawer & operator=(const LocationShadeDrawer &) = delete;

    // Moves to the layer (null: none) and draws in the render layer type from now on.
    void Attach(LocLayer * layer, int renderLayer);
    LocLayer * GetLayer() const { return m_pLayer.Get(); }
    int GetRenderLayer() const { return m_RenderLayer; }
    // From the colour shown now to target in fadeTime seconds; 0 or less sets it at once.
    void FadeTo(const zyn::Color & target, float fadeTime);
    const zyn::Color & GetColor() const;

    void OnLayerCalc(LocLayer & layer, float frameTime) override;
    void OnLayerRender(LocLayer & layer, int renderLayer) override;

private:
    void SetColor(const zyn::Color & color);

    LocationInfoScreen & m_Screen;
    zyn::RefCounterPtr<LocLayer> m_pLayer;
    int m_RenderLayer = 5;
    zyn::RefCounterPtr<zyn::FillRect> m_pFill;
    zyn::Color m_Target = zyn::Color::Black();
    // Target less the colour at the start of the fade, per channel r, g, b, a.
    std::array<int, 4> m_Differences{};
    float m_FadeTime = 0.0f;
    float m_Elapsed = 0.0f;
};

} // namespace TarnelCore
