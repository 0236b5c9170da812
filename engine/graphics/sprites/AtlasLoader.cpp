/*
 * Builds atlas file paths from an index and loads an atlas image through the resource loader into
 * a texture made by the renderer's graphic factory.
 */
#include "engine/graphics/sprites/AtlasLoader.h"

#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/resources/ResourceLoader.h"

#include <cstdio>

namespace zyn {

std::string AtlasLoader::MakeAtlasTexturePath(const std::string & base, int atlasIndex)
{
    char digits[16];
    // Example: base "ui" with index 7 gives "ui007", and 1234 gives "ui1234". Sixteen bytes hold
    // any int with its sign.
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
    // c_TextureLeaveBlankAreas is added to whatever traits the caller passes.
    m_pRenderer->GetGraphicFactory().CreateTexture(traits | c_TextureLeaveBlankAreas, *loaded, 1u, texture);
    if (image) {
        *image = loaded;
    }
}

} // namespace zyn
