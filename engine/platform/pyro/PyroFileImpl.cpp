/*
 * Holds a parsed pyro file and serves it to the program. The description is moved in at
 * construction, shape textures are made on request through a decoder and the device, and emitters
 * are built from the emitter descriptions by name. m_Names mirrors the emitter list so
 * GetFileEmitter can hand out stable IPyroEmitterDesc pointers. m_Textures runs parallel to the
 * shapes, with one slot per shape index.
 */
#include "engine/platform/pyro/PyroFileImpl.h"

#include "engine/platform/pyro/PyroEmitterImpl.h"

namespace PyroParticles {

PyroFileImpl::PyroFileImpl(PyroFileDesc desc, PyroGraphics::IDevice * device) : m_Desc(std::move(desc)), m_pDevice(device)
{
    // Built once here and never resized afterwards, so the pointers GetFileEmitter returns stay
    // valid as long as the file does.
    for (const PyroEmitterDesc & emitter : m_Desc.emitters) {
        m_Names.emplace_back(emitter.name);
    }
}

PyroFileImpl::~PyroFileImpl() = default;

std::unique_ptr<PyroGraphics::ITexture> PyroFileImpl::MakeShapeTexture(IPyroShapeDecoder & decoder,
                                                                        const PyroShapeDesc & shape)
{
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    // With no device or a failed decode, the slot stays null and the shape is tried again on the
    // next CreateTextures.
    if (!m_pDevice || !decoder.Decode(shape.encoded, pixels, width, height)) {
        return nullptr;
    }
    PyroGraphics::CBitmap * bitmap = nullptr;
    if (m_pDevice->CreateBitmap(&bitmap, pixels.empty() ? nullptr : pixels.data(), width, height, 0) < 0) {
        throw PyroGraphics::CGraphicsException("Can't create shape bitmap");
    }
    // Owns the bitmap so that it is freed both when this returns and when texture creation throws.
    std::unique_ptr<PyroGraphics::CBitmap> owned(bitmap);
    PyroGraphics::ITexture * texture = nullptr;
    if (m_pDevice->CreateTexture(&texture, *bitmap) < 0) {
        throw PyroGraphics::CGraphicsException("Can't create shape texture");
    }
    return std::unique_ptr<PyroGraphics::ITexture>(texture);
}

void PyroFileImpl::CreateTextures(IPyroShapeDecoder & decoder)
{
    // Resize keeps the existing textures, so a second call only retries the null slots; after
    // DestroyTextures, every shape is decoded again.
    m_Textures.resize(m_Desc.shapes.size());
    for (std::size_t i = 0; i < m_Desc.shapes.size(); ++i) {
        if (!m_Textures[i]) {
            m_Textures[i] = MakeShapeTexture(decoder, m_Desc.shapes[i]);
        }
    }
}

void PyroFileImpl::DestroyTextures()
{
    m_Textures.clear();
}

IPyroParticleEmitter * PyroFileImpl::CreateEmitter(const char * name)
{
    for (const PyroEmitterDesc & emitter : m_Desc.emitters) {
        if (emitter.name == name) {
            // Example: shape 2 of a file with three shapes uses m_Textures[2], which may itself be
            // null. A shape of -1, or any shape before CreateTextures has sized m_Textures, gives
            // no texture.
            const bool textured = emitter.shape >= 0 && static_cast<std::size_t>(emitter.shape) < m_Textures.size();
            // The file keeps no pointer to the new emitter, and the texture remains owned by
            // m_Textures.
            return new PyroEmitterImpl(emitter, m_pDevice, textured ? m_Textures[emitter.shape].get() : nullptr);
        }
    }
    throw CPyroException(std::string("Emitter not found: '") + name + "'");
}

const IPyroEmitterDesc * PyroFileImpl::GetFileEmitter(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Names.size()) {
        return nullptr;
    }
    return &m_Names[index];
}

} // namespace PyroParticles
