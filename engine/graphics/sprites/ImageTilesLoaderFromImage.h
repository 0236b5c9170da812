/*
 * A tile loader that works from an image in memory: it holds counted references to the renderer
 * and the image, so both stay alive with it, and it reads the picture size from the image on every
 * call.
 */
#pragma once

#include "engine/graphics/sprites/ImageTilesLoader.h"

namespace zyn {
class Renderer;
} // namespace zyn

namespace zyn::impl {

// Tiles cut from an image in memory.
class ImageTilesLoaderFromImage : public ImageTilesLoader {
public:
    ImageTilesLoaderFromImage(Renderer & renderer, Image & image);

    int GetImageWidth() const override { return m_pImage->GetWidth(); }
    int GetImageHeight() const override { return m_pImage->GetHeight(); }
    void CreateTileSprite(const RectT<int> & area, int traits, RefCounterPtr<Sprite> & out) const override;
    RefCounterPtr<Image> GetSourceImage() override { return m_pImage; }

private:
    RefCounterPtr<Renderer> m_pRenderer;
    RefCounterPtr<Image> m_pImage;
};

} // namespace zyn::impl
