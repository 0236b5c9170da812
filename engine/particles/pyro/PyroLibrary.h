#pragma once

#include "engine/platform/pyro/PyroParticles.h"
#include "engine/runtime/RefCounter.h"

#include <memory>

namespace zyn {
class Renderer;
}

namespace zyn::impl {

class PyroDeviceImpl;

// The kit's library with its device on one renderer, shared by every "pyro" file of that
// renderer through the renderer's named data.
class PyroLibrary : public virtual RefCounter {
public:
    static constexpr const char * c_DataKey = "PyroParticleLibrary";

    // Throws an engine Exception with the kit's message when the kit refuses the device.
    explicit PyroLibrary(Renderer & renderer);
    ~PyroLibrary() override;

    // The renderer's library with one more reference; made on first use.
    static PyroLibrary & Acquire(Renderer & renderer);
    // Gives one reference back; the last one clears the renderer's entry.
    static void ReleaseFor(Renderer & renderer, PyroLibrary * library);

    PyroParticles::CPyroParticleLibrary & GetKit() const { return *m_pKit; }

private:
    PyroParticles::CPyroParticleLibrary * m_pKit;
    std::unique_ptr<PyroDeviceImpl> m_pDevice;
};

} // namespace zyn::impl
