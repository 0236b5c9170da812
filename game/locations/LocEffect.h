#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"

#include <vector>

namespace TarnelCore {

class LocEffect;

// Hears the end of an effect on a location object.
class LocEffectEventSink {
public:
    virtual ~LocEffectEventSink() = default;

    virtual void OnEffectOver(LocEffect & /*effect*/) {}
    virtual void OnEffectVanished(LocEffect & /*effect*/) {}
};

// Something that plays on a location object for a while: a vanish, a mark, an advice. Only
// what the objects need of it so far: whether it is over and its end events.
class LocEffect : public virtual zyn::RefCounter {
public:
    virtual bool IsOver() const = 0;

    const zyn::EventSourceT<LocEffectEventSink> & GetEffectEvents() const { return m_EffectEvents; }

private:
    zyn::EventSourceT<LocEffectEventSink> m_EffectEvents;
};

// An effect that can be ended early, as the advices are when they are switched off.
class LocStoppableEffect : public LocEffect {
public:
    virtual void Stop() = 0;
};

// The effects that a screen plays and steps.
class LocEffectList : public zyn::RefCounter {
public:
    void AddEffect(LocEffect & effect) { m_Effects.emplace_back(&effect); }

    const std::vector<zyn::RefCounterPtr<LocEffect>> & GetEffects() const { return m_Effects; }

private:
    std::vector<zyn::RefCounterPtr<LocEffect>> m_Effects;
};

} // namespace TarnelCore
