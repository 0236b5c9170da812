#pragma once

namespace TarnelCore {

class LocLayer;

// The per-frame callbacks of one layer. Objects, images, effects and particles register on
// the layer they draw in and are stepped and drawn through it, so that the layer tree's
// order is their drawing order.
class LocLayerEventSink {
public:
    virtual ~LocLayerEventSink() = default;

    // Before OnLayerCalc, once per frame.
    virtual void OnLayerPreCalc(LocLayer & /*layer*/, float /*frameTime*/) {}
    virtual void OnLayerCalc(LocLayer & /*layer*/, float /*frameTime*/) {}
    // renderLayer: the render layer type being drawn (LocLayer.h).
    virtual void OnLayerRender(LocLayer & /*layer*/, int /*renderLayer*/) {}
};

} // namespace TarnelCore
