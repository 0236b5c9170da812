#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocLayerEventSink.h"

namespace TarnelCore {

class LocEffect;

// Hears the end of an effect on a location object.
class LocEffectEventSink {
public:
    virtual ~LocEffectEventSink() = default;

    virtual void OnEffectOver(LocEffect & /*effect*/) {}
    virtual void OnEffectVanished(LocEffect & /*effect*/) {}
};

// Something that plays on a location object for a while: a fade, a move, a vanish, an
// advice. Effects advance and draw as sinks of their object's layers; the two hooks, which
// the screen that holds them offers each frame step and render layer type, are left empty
// by every effect of the game. An effect that a script's call makes is that script's work
// for as long as it plays, and each kind says how it ends once the script is stopped.
class LocEffect : public virtual zyn::RefCounter, public LocLayerEventSink {
public:
    LocEffect() { ChargeToRunningScript(); }

    // Ends at once, with its end signalled, as far as it has not ended yet.
    void OnMakerStopped() override = 0;

    virtual void Calc(float /*frameTime*/) {}
    virtual void Render(int /*renderLayer*/) {}
    virtual bool IsOver() const { return false; }

    const zyn::EventSourceT<LocEffectEventSink> & GetEffectEvents() const { return m_EffectEvents; }

private:
    zyn::EventSourceT<LocEffectEventSink> m_EffectEvents;
};

// An effect that can be ended early, as the advices are when they are switched off.
class LocStoppableEffect : public LocEffect {
public:
    virtual void Stop() = 0;
};

} // namespace TarnelCore
