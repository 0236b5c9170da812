/*
 * Declares the factory that the recording renderer holds as a member and hands out through
 * GetGraphicFactory. It keeps a reference back to that renderer, so every object it creates
 * reports to the same logs.
 */
#pragma once

#include "engine/graphics/renderer/GraphicFactory.h"

namespace zyn::impl {

class RecordingRenderer;

// Creates the recording back end's textures, render targets and primitive renderers.
class RecordingGraphicFactory : public GraphicFactory {
public:
    explicit RecordingGraphicFactory(RecordingRenderer & renderer) : m_Renderer(renderer) {}

    void CreatePrimitiveRenderer(unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat,
                                 RefCounterPtr<PrimitiveRenderer> & out) override;
    // A fixed value, since there is no device to query.
    unsigned GetMaxTextureSize() override { return 2048; }
    PointT<int> GetWindowSize() override;
    void CreateTexture(int traits, Image & image, const RectT<int> & rect, RefCounterPtr<Texture> & out) override;
    void CreateTexture(int traits, Image & image, unsigned frameCount, RefCounterPtr<Texture> & out) override;
    void CreateTexture(int traits, const PointT<int> & size, e_PixelType type, RefCounterPtr<Texture> & out) override;
    void CreateTextureRenderTarget(bool keep, const PointT<int> & size,
                                   RefCounterPtr<TextureRenderTarget> & out) override;

private:
    // Not owned: the renderer constructs this factory with *this and must outlive it.
    RecordingRenderer & m_Renderer;
};

} // namespace zyn::impl
