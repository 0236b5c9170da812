#pragma once

#include "engine/graphics/sprites/AtlasLoader.h"
#include "engine/graphics/sprites/ImageTilesLoader.h"
#include "engine/resources/ResourceLocator.h"

#include <string>

namespace zyn {

class GraphicCache;

// Tiles of a picture through the graphic cache. The picture's size comes from the cache when
// it knows it, so a known picture is not decoded until a tile's texture must be made; the
// image loaded for the first tile serves the following ones. The cache must outlive it.
class ImageTilesLoaderFromCache : public ImageTilesLoader {
public:
    ImageTilesLoaderFromCache(GraphicCache & cache, const ResourceLocator & locator, Image * preloaded);

    int GetImageWidth() const override { return m_Width; }
    int GetImageHeight() const override { return m_Height; }
    void CreateTileSprite(const RectT<int> & area, int traits, RefCounterPtr<Sprite> & out) const override;
    RefCounterPtr<Image> GetSourceImage() override { return m_pImage; }

private:
    GraphicCache & m_Cache;
    ResourceLocator m_Locator;
    int m_Width = 0;
    int m_Height = 0;
    // Filled by the first tile that had to load the picture.
    mutable RefCounterPtr<Image> m_pImage;
};

// Atlas textures of packed pictures through the graphic cache, keeping their blank areas.
// The cache must outlive it.
class AtlasLoaderFromCache : public AtlasLoader {
public:
    AtlasLoaderFromCache(GraphicCache & cache, const std::string & basePath) : m_Cache(cache), m_BasePath(basePath) {}

    // image receives the loaded image only when the cache had to load it.
    void LoadAtlas(int atlasIndex, int traits, RefCounterPtr<Texture> & texture,
                   RefCounterPtr<Image> * image) const override;

private:
    GraphicCache & m_Cache;
    std::string m_BasePath;
};

} // namespace zyn
