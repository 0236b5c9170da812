/*
 * Loads a "pyro" file through the renderer's shared kit library and answers the engine's questions
 * about its emitters. Both constructors go through Open. Open takes a library reference, loads the
 * file from a stream adapter or from a path, and decodes its shape pictures into textures. The
 * destructor undoes these steps in reverse order. Emitters are made from the loaded file through
 * CreatePyroEmitter.
 */
#include "engine/particles/pyro/PyroParticleEffectsFile.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/pyro/PyroFileIO.h"
#include "engine/particles/pyro/PyroLibrary.h"
#include "engine/particles/pyro/PyroParticleEmitter.h"
#include "engine/particles/pyro/PyroShapeDecoder.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/ParticleBudget.h"
#include "engine/runtime/RandomAccessStream.h"

namespace zyn {

namespace {

// The kit's own words first, then the file it was reading, so a broken effect can be found.
[[noreturn]] void ThrowKitError(const PyroParticles::CPyroException & error, const std::string & name)
{
    throw Exception(error.GetMessage() + " File: '" + name + "'.");
}

} // namespace

// The library reference is taken before loading because the kit library does the load. On a kit
// error the half-loaded file is dropped and the reference given back before the exception is
// rethrown, so a failed constructor holds nothing.
template <class Source>
void PyroParticleEffectsFile::Open(Source && source, const std::string & name)
{
    m_Name = name;
    m_pLibrary = &impl::PyroLibrary::Acquire(*m_pRenderer);
    try {
        m_pFile.reset(m_pLibrary->GetKit().LoadPyroFile(source));
        impl::PyroShapeDecoder decoder;
        m_pFile->CreateTextures(decoder);
    } catch (const PyroParticles::CPyroException & error) {
        m_pFile.reset();
        impl::PyroLibrary::ReleaseFor(*m_pRenderer, m_pLibrary);
        ThrowKitError(error, name);
    }
    WriteFrameworkRecord(e_LogRecord::Info, "Pyro particles loaded: '" + name + "'.");
    ParticleBudget::Report(name, m_pFile->GetNotes());
}

PyroParticleEffectsFile::PyroParticleEffectsFile(Renderer & renderer, InputRandomAccessStream & stream,
                                                 const std::string & name)
    : m_pRenderer(&renderer)
{
    impl::PyroFileIO file(stream);
    Open(file, name);
}

PyroParticleEffectsFile::PyroParticleEffectsFile(Renderer & renderer, const std::string & path) : m_pRenderer(&renderer)
{
    Open(path.c_str(), path);
}

// Textures go first, then the file, then the library reference, since giving back the last
// reference clears the renderer's library entry.
PyroParticleEffectsFile::~PyroParticleEffectsFile()
{
    m_pFile->DestroyTextures();
    m_pFile.reset();
    impl::PyroLibrary::ReleaseFor(*m_pRenderer, m_pLibrary);
}

unsigned PyroParticleEffectsFile::GetEmitterCount() const
{
    return static_cast<unsigned>(m_pFile->GetNumEmitters());
}

std::string PyroParticleEffectsFile::GetEmitterName(unsigned index) const
{
    const PyroParticles::IPyroEmitterDesc * emitter = m_pFile->GetFileEmitter(static_cast<int>(index));
    // A null description from the kit gives an empty name.
    return emitter ? emitter->GetName() : std::string();
}

void PyroParticleEffectsFile::CreateEmitter(const std::string & name, RefCounterPtr<ParticleEmitter> & out)
{
    out = new PyroParticleEmitter(*this, name);
}

PyroParticles::IPyroParticleEmitter * PyroParticleEffectsFile::CreatePyroEmitter(const char * name) const
{
    try {
        return m_pFile->CreateEmitter(name);
    } catch (const PyroParticles::CPyroException & error) {
        // Unlike the errors of Open, this message carries no file name.
        throw Exception(error.GetMessage());
    }
}

} // namespace zyn
