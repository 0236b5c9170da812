#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocParticleSample;

// The particle samples of a location's settings ("Particles").
class LocationParticlesSettings {
public:
    using Samples = std::vector<zyn::RefCounterPtr<LocParticleSample>>;

    virtual ~LocationParticlesSettings() = default;

    // An empty sample at the end.
    virtual zyn::RefCounterPtr<LocParticleSample> AddSample() = 0;
    virtual void RemoveSample(LocParticleSample & sample) = 0;
    virtual const Samples & GetSamples() const = 0;
    // The first sample of exactly that name, or null.
    virtual LocParticleSample * FindSample(const std::string & name) const = 0;
    // One "ParticleSample" per sample, in order.
    virtual void Write(zyn::XmlNode & node) const = 0;
    // Replaces the samples by those of the node's "ParticleSample" elements.
    virtual void Read(const zyn::XmlNode & node) = 0;
};

} // namespace TarnelCore
