/*
 * Builds an engine texture from a kit bitmap by copying its pixels into a fresh RGBA8 image. Any
 * engine Exception on the way leaves the texture empty instead of reaching the kit.
 */
#include "engine/particles/pyro/PyroTextureImpl.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Exception.h"

#include <algorithm>
#include <cstring>

namespace zyn::impl {

PyroTextureImpl::PyroTextureImpl(Renderer & renderer, const PyroParticles::PyroGraphics::CBitmap & bitmap)
{
    // Negative sizes from the kit become 0, so the byte count below cannot go negative.
    const int width = std::max(bitmap.GetWidth(), 0);
    const int height = std::max(bitmap.GetHeight(), 0);
    try {
        RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBA8));
        // With no pixels or a zero side the image is left as made. A 32×32 bitmap copies 4096
        // bytes.
        if (bitmap.GetPixels() && width != 0 && height != 0) {
            std::memcpy(image->GetPixels(), bitmap.GetPixels(), static_cast<std::size_t>(width) * height * 4);
        }
        // Blank borders stay, so the kit's texture coordinates 0 to 1 cover the whole shape.
        renderer.GetGraphicFactory().CreateTexture(c_TextureUseCompression | c_TextureLeaveBlankAreas, *image,
                                                   image->GetRect(), m_pTexture);
    } catch (const Exception &) {
        m_pTexture.Reset();
    }
}

} // namespace zyn::impl
