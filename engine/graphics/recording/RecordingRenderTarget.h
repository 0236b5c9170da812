#pragma once

#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/view/GraphicsWindow.h"

namespace zyn::impl {

class RecordingRenderer;

// The window as a render target.
class RecordingWindowTarget : public RenderTarget {
public:
    explicit RecordingWindowTarget(GraphicsWindow & window) : m_Window(window) {}
    PointT<int> GetSize() const override { return m_Window.GetVideoModeSize(); }

private:
    GraphicsWindow & m_Window;
};

// A texture render target of the recording back end; a displayed frame makes it ready.
class RecordingRenderTarget : public TextureRenderTarget {
public:
    RecordingRenderTarget(RecordingRenderer & renderer, bool keep, const PointT<int> & size);

    PointT<int> GetSize() const override;
    bool IsTextureReady() const override { return m_Ready; }
    e_PixelType GetPixelType() const override;
    Texture & GetTexture() override { return *m_pTexture; }
    float GetTexelOffset() const override { return 0.0f; }

    void MarkReady() { m_Ready = true; }

private:
    RefCounterPtr<Texture> m_pTexture;
    bool m_Ready = false;
};

} // namespace zyn::impl
