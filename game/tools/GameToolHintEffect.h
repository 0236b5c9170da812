#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {
class ParticleEmitter;
}

namespace TarnelCore {

class LocationScreen;

// The particles that a hint tool puts on an object: the tool owns the effect, advances it
// every frame and switches its emitter off when the hint time is over.
class GameToolHintEffect : public virtual zyn::RefCounter {
public:
    virtual void Update(float dt) = 0;
    virtual zyn::ParticleEmitter & GetEmitter() const = 0;
    // The screen that shows the object; null when it is no location screen.
    virtual LocationScreen * GetLocationScreen() const = 0;
};

} // namespace TarnelCore
