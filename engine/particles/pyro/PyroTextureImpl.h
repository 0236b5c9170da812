#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/platform/pyro/PyroGraphics.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {
class Renderer;
}

namespace zyn::impl {

// A kit texture: an engine texture of the kit bitmap's RGBA8 pixels, or none when the
// engine could not make it (it then draws untextured).
class PyroTextureImpl : public PyroParticles::PyroGraphics::ITexture {
public:
    PyroTextureImpl(Renderer & renderer, const PyroParticles::PyroGraphics::CBitmap & bitmap);

    Texture * GetTexture() const { return m_pTexture.Get(); }

private:
    RefCounterPtr<Texture> m_pTexture;
};

} // namespace zyn::impl
