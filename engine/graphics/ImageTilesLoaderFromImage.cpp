#include "engine/graphics/ImageTilesLoaderFromImage.h"

#include "engine/graphics/Renderer.h"
#include "engine/graphics/Sprite.h"

namespace zyn::impl {

// Cuts tile sprites out of one in-memory image. Renderer and image are held by raw pointer, so
// both must outlive the loader.
ImageTilesLoaderFromImage::ImageTilesLoaderFromImage(Renderer & renderer, Image & image)
    : m_pRenderer(&renderer), m_pImage(&image)
{
}

void ImageTilesLoaderFromImage::CreateTileSprite(const RectT<int> & area, int traits, RefCounterPtr<Sprite> & out) const
{
    CreateSprite(*m_pRenderer, traits, *m_pImage, area, out);
}

} // namespace zyn::impl
