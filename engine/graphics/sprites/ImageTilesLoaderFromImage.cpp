/*
 * Tile sprites are cut straight from an image held in memory, each made by CreateSprite from one
 * area of that image without going through the graphic cache.
 */
#include "engine/graphics/sprites/ImageTilesLoaderFromImage.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/Sprite.h"

namespace zyn::impl {

ImageTilesLoaderFromImage::ImageTilesLoaderFromImage(Renderer & renderer, Image & image)
    : m_pRenderer(&renderer), m_pImage(&image)
{
}

void ImageTilesLoaderFromImage::CreateTileSprite(const RectT<int> & area, int traits, RefCounterPtr<Sprite> & out) const
{
    CreateSprite(*m_pRenderer, traits, *m_pImage, area, out);
}

} // namespace zyn::impl
