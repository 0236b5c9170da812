/*
 * Keeps one kit library per renderer, stored in the renderer's data under c_DataKey and
 * reference-counted through Acquire and ReleaseFor.
 */
#include "engine/particles/pyro/PyroLibrary.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/pyro/PyroDeviceImpl.h"
#include "engine/runtime/Exception.h"

namespace zyn::impl {

PyroLibrary::PyroLibrary(Renderer & renderer)
    : m_pKit(PyroParticles::CreateParticleLibrary()), m_pDevice(new PyroDeviceImpl(renderer))
{
    // If Init throws, the destructor never runs, so the device and kit are freed here and the
    // error is rethrown as an engine Exception.
    try {
        m_pKit->Init(*m_pDevice);
    } catch (const PyroParticles::CPyroException & error) {
        m_pDevice.reset();
        PyroParticles::DestroyParticleLibrary(m_pKit);
        throw Exception(error.GetMessage());
    }
}

PyroLibrary::~PyroLibrary()
{
    // Done runs while the device the kit was initialised with still exists.
    m_pKit->Done();
    m_pDevice.reset();
    PyroParticles::DestroyParticleLibrary(m_pKit);
}

PyroLibrary & PyroLibrary::Acquire(Renderer & renderer)
{
    auto * library = static_cast<PyroLibrary *>(renderer.GetData(c_DataKey));
    if (!library) {
        library = new PyroLibrary(renderer);
        renderer.SetData(c_DataKey, library);
    }
    // The count goes up on every acquisition, including the first, so each Acquire needs one
    // ReleaseFor.
    library->AddRef();
    return *library;
}

void PyroLibrary::ReleaseFor(Renderer & renderer, PyroLibrary * library)
{
    if (library && library->Release() == 0) {
        // When the last release happens, the renderer's slot is cleared, so the next Acquire
        // builds a new library.
        renderer.SetData(c_DataKey, nullptr);
    }
}

} // namespace zyn::impl
