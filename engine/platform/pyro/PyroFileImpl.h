/*
 * Declares the IPyroFile implementation, which owns a parsed PyroFileDesc, one name object per
 * emitter and one texture slot per shape, all made on a device it does not own.
 */
#pragma once

#include "engine/platform/pyro/PyroFileFormat.h"
#include "engine/platform/pyro/PyroParticles.h"

#include <memory>
#include <vector>

namespace PyroParticles {

class PyroFileImpl : public IPyroFile {
public:
    PyroFileImpl(PyroFileDesc desc, PyroGraphics::IDevice * device);
    ~PyroFileImpl() override;

    void CreateTextures(IPyroShapeDecoder & decoder) override;
    void DestroyTextures() override;
    IPyroParticleEmitter * CreateEmitter(const char * name) override;
    int GetNumEmitters() const override { return static_cast<int>(m_Desc.emitters.size()); }
    const IPyroEmitterDesc * GetFileEmitter(int index) const override;
    const std::vector<std::string> & GetNotes() const override { return m_Desc.notes; }

private:
    // Adapts a copied emitter name to IPyroEmitterDesc, so GetFileEmitter can return pointers into
    // m_Names.
    class EmitterName : public IPyroEmitterDesc {
    public:
        explicit EmitterName(const std::string & name) : m_Name(name) {}
        const char * GetName() const override { return m_Name.c_str(); }

    private:
        std::string m_Name;
    };

    std::unique_ptr<PyroGraphics::ITexture> MakeShapeTexture(IPyroShapeDecoder & decoder, const PyroShapeDesc & shape);

    PyroFileDesc m_Desc;
    // Not owned, and may be null, in which case no shape textures are made.
    PyroGraphics::IDevice * m_pDevice;
    std::vector<EmitterName> m_Names;
    // Indexed like m_Desc.shapes once CreateTextures has run; it is empty before that and after
    // DestroyTextures.
    std::vector<std::unique_ptr<PyroGraphics::ITexture>> m_Textures;
};

} // namespace PyroParticles
