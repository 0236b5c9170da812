#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class ParticleEmitter;
class Renderer;

// A particle effect file opened for one renderer: named emitters, each of which can be
// instantiated any number of times. Every implementation keeps its renderer alive.
class ParticleEffectsFile : public virtual RefCounter {
public:
    virtual Renderer & GetRenderer() const = 0;
    // The name the file was opened under, which the log names.
    virtual const std::string & GetName() const = 0;
    virtual unsigned GetEmitterCount() const = 0;
    // index below GetEmitterCount().
    virtual std::string GetEmitterName(unsigned index) const = 0;
    // A new instance of the named emitter; replaces what out held.
    virtual void CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out) = 0;
};

} // namespace zyn
