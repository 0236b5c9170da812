#pragma once

#include "engine/platform/particlesim/ParticleSimulation.h"

#include <string>
#include <vector>

namespace PyroParticles {

struct PyroShapeDesc {
    std::string name;
    std::vector<unsigned char> encoded;
};

struct PyroEmitterDesc {
    std::string name;
    // Index into the file's shapes; -1 draws untextured squares.
    int shape = -1;
    bool additive = false;
    zyn::impl::ParticleParams params;
};

struct PyroFileDesc {
    std::vector<PyroShapeDesc> shapes;
    std::vector<PyroEmitterDesc> emitters;
    // The emitters cut down to the particle budget, as the log tells it ("line 3: ...").
    std::vector<std::string> notes;
};

// Reads a whole "pyro" file: the ID "PYRO", the version as a 32-bit little-endian number,
// then the text body. Throws CPyroException with the kit's messages.
void ReadPyroFile(const std::vector<unsigned char> & bytes, PyroFileDesc & out);

} // namespace PyroParticles
