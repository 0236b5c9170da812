/*
 * Loads numbered atlas sheets. The base path plus a zero-padded index names an image, which the
 * resource loader decodes and the renderer's factory uploads as a texture with blank areas left
 * in. The decoded image is also handed back when the caller asks for it.
 */
#include "engine/graphics/AtlasLoader.h"

#include "engine/graphics/GraphicFactory.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureTraits.h"
#include "engine/resources/ResourceLoader.h"

#include <cstdio>

namespace zyn {

std::string AtlasLoader::MakeAtlasTexturePath(const std::string & base, int atlasIndex)
{
    char digits[16];
    // "%03d" pads to at least three digits: index 7 gives "007", while index 1234 gives "1234"
    // unchanged.
    std::snprintf(digits, sizeof(digits), "%03d", atlasIndex);
    return base + digits;
}

AtlasLoaderDefaultImpl::AtlasLoaderDefaultImpl(Renderer & renderer, const std::string & basePath)
    : m_pRenderer(&renderer), m_BasePath(basePath)
{
}

void AtlasLoaderDefaultImpl::LoadAtlas(int atlasIndex, int traits, RefCounterPtr<Texture> & texture,
                                       RefCounterPtr<Image> * image) const
{
    RefCounterPtr<Image> loaded;
    ResourceLoader::Instance().Image().LoadImageW(ResourceLocator(MakeAtlasTexturePath(m_BasePath, atlasIndex)),
                                                  loaded);
    // Whatever traits the caller passes, c_TextureLeaveBlankAreas is always added.
    m_pRenderer->GetGraphicFactory().CreateTexture(traits | c_TextureLeaveBlankAreas, *loaded, 1u, texture);
    // The image out-pointer is optional; with null, only the texture is produced.
    if (image) {
        *image = loaded;
    }
}

} // namespace zyn
