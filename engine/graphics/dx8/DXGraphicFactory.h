#pragma once

#include "engine/graphics/renderer/GraphicFactory.h"

namespace zyn::impl {

class DXRenderer;

// Creates the back end's primitive renderers, textures and texture render targets.
class DXGraphicFactory : public GraphicFactory {
public:
    explicit DXGraphicFactory(DXRenderer & renderer) : m_Renderer(renderer) {}

    void CreatePrimitiveRenderer(unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat,
                                 RefCounterPtr<PrimitiveRenderer> & out) override;
    // The smaller of the device's largest texture width and height.
    unsigned GetMaxTextureSize() override;
    PointT<int> GetWindowSize() override;
    void CreateTexture(int traits, Image & image, const RectT<int> & rect, RefCounterPtr<Texture> & out) override;
    void CreateTexture(int traits, Image & image, unsigned frameCount, RefCounterPtr<Texture> & out) override;
    void CreateTexture(int traits, const PointT<int> & size, e_PixelType type, RefCounterPtr<Texture> & out) override;
    void CreateTextureRenderTarget(bool keep, const PointT<int> & size,
                                   RefCounterPtr<TextureRenderTarget> & out) override;

private:
    DXRenderer & m_Renderer;
};

} // namespace zyn::impl
