/*
 * Tile sprites and atlas textures both come from the graphic cache. The tile loader learns the
 * picture's size from the cache, or by loading the picture once, and then asks the cache for one
 * rectangle texture per tile. The atlas loader asks for a one-frame texture for each numbered
 * atlas path.
 */
#include "engine/graphics/sprites/ImageTilesLoaderFromCache.h"

#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/resources/ResourceLoader.h"

namespace zyn {

ImageTilesLoaderFromCache::ImageTilesLoaderFromCache(GraphicCache & cache, const ResourceLocator & locator,
                                                     Image * preloaded)
    : m_Cache(cache), m_Locator(locator), m_pImage(preloaded)
{
    PointT<int> size;
    // A size the cache already knows means no decoding here; otherwise the preloaded image, or one
    // loaded now, gives the size, and the cache remembers it for later loaders.
    if (!m_Cache.GetCachedImageSize(m_Locator, size)) {
        if (!m_pImage) {
            ResourceLoader::Instance().Image().LoadImageW(m_Locator, m_pImage);
        }
        size = m_pImage->GetSize();
        m_Cache.CacheImageSize(m_Locator, size);
    }
    m_Width = size.x;
    m_Height = size.y;
}

void ImageTilesLoaderFromCache::CreateTileSprite(const RectT<int> & area, int traits, RefCounterPtr<Sprite> & out) const
{
    const RefCounterPtr<Texture> texture = m_Cache.CreateTextureEx(traits, m_Locator, &m_pImage, area, true);
    out = new Sprite(m_Cache.GetRenderer(), *texture);
}

void AtlasLoaderFromCache::LoadAtlas(int atlasIndex, int traits, RefCounterPtr<Texture> & texture,
                                     RefCounterPtr<Image> * image) const
{
    texture = m_Cache.CreateTextureEx(traits | c_TextureLeaveBlankAreas,
                                      ResourceLocator(MakeAtlasTexturePath(m_BasePath, atlasIndex)), image, 1u, true);
}

} // namespace zyn
