#pragma once

#include "engine/runtime/ScriptWorkAccount.h"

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

    // The script whose call made the sink: the layer's steps and drawing of it count against
    // that script's frames. Empty for the engine's own sinks.
    const zyn::ScriptWorkAccount & GetMaker() const { return m_Maker; }
    // The script that made the sink was stopped by its frame bound: the layer neither steps
    // nor draws the sink any more, and calls this instead at each of its passes, so that the
    // sink ends what keeps costing.
    virtual void OnMakerStopped() {}

protected:
    // The sink is made for the call of the script that runs now, if one does.
    void ChargeToRunningScript() { m_Maker = zyn::ScriptWorkAccount::Current(); }

private:
    zyn::ScriptWorkAccount m_Maker;
};

} // namespace TarnelCore
