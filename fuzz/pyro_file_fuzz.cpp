// Reads arbitrary bytes as a "pyro" effect file with the particle kit, then makes and runs
// every emitter it describes for a few steps. A file may be refused with the kit's
// message, never crash, overflow or run away with memory.
#include "FuzzSupport.h"

#include "engine/platform/pyro/PyroEmitterImpl.h"
#include "engine/platform/pyro/PyroFileFormat.h"
#include "engine/platform/pyro/PyroParticles.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    PyroParticles::PyroFileDesc file;
    try {
        PyroParticles::ReadPyroFile(bytes, file);
    } catch (const PyroParticles::CPyroException &) {
        return 0;
    }
    for (const PyroParticles::PyroEmitterDesc & desc : file.emitters) {
        PyroParticles::PyroEmitterImpl emitter(desc, nullptr, nullptr);
        for (int step = 0; step < 8; ++step) {
            emitter.Prepare(step * 0.25f, 0.25f);
            emitter.Move(step * 0.25f, 0.25f, 10.0f, 20.0f, 0.0f, step < 6);
            emitter.Render();
        }
        if (emitter.GetNumParticles() > static_cast<int>(zyn::impl::ParticleSimulation::c_MaxParticles)) {
            std::abort();
        }
    }
    return 0;
}
