#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/LocLayerEventSink.h"

namespace zyn {
class ParticleEmitter;
class TParticleEmitter;
} // namespace zyn

namespace TarnelCore {

class LocLayer;
class LocObject;
class Location;
class LocationInfoScreen;

// The sparkle a hint puts on a hidden object: a particle emitter that sits on the object
// and is drawn above everything of the location. Its owner advances it, switches it on and
// drops it once its particles are gone; it stops emitting by itself when the object is
// found or no longer exists.
class LocHintEffect : public virtual zyn::RefCounter, public LocLayerEventSink {
public:
    // Emits a copy of the template.
    LocHintEffect(const zyn::TParticleEmitter & emitterTemplate, Location & location, LocObject & object);
    ~LocHintEffect() override;
    LocHintEffect(const LocHintEffect &) = delete;
    LocHintEffect & operator=(const LocHintEffect &) = delete;

    void Update(float frameTime);
    zyn::ParticleEmitter & GetEmitter() const;
    // The screen that shows the object's location; null while none does.
    LocationInfoScreen * GetLocationScreen() const { return m_pScreen.Get(); }

    void OnLayerRender(LocLayer & layer, int renderLayer) override;

private:
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pEmitter;
    zyn::ScreenRefCounterPtr<LocationInfoScreen> m_pScreen;
    zyn::RefCounterPtr<LocObject> m_pObject;
    zyn::RefCounterPtr<LocLayer> m_pLayer;
};

} // namespace TarnelCore
