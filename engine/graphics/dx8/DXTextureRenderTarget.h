#pragma once

#include "engine/graphics/dx8/DXRenderTarget.h"
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/textures/Texture.h"

namespace zyn::impl {

class DXRenderer;

// Drawing goes to the back buffer; Display copies the target's area of it into the texture.
class DXTextureRenderTarget : public TextureRenderTarget, public DXRenderTarget {
public:
    // Throws when the back buffer or the texture cannot be had.
    DXTextureRenderTarget(DXRenderer & renderer, bool keep, const PointT<int> & size);

    PointT<int> GetSize() const override;
    bool IsTextureReady() const override { return m_Ready; }
    e_PixelType GetPixelType() const override { return m_PixelType; }
    Texture & GetTexture() override { return *m_pTexture; }
    float GetTexelOffset() const override { return 0.0f; }

    void Activate(const VideoMode &, dx8::PresentParameters &) override {}
    void Deactivate() override {}
    // A copy that fails leaves the texture not ready and answers false; nothing is thrown from
    // a frame.
    bool Present() override;

private:
    void EnsureTexture();
    bool CopyBackBuffer();

    DXRenderer & m_Renderer;
    bool m_Keep;
    PointT<int> m_Size;
    e_PixelType m_PixelType = e_PixelType::RGBX8;
    RefCounterPtr<Texture> m_pTexture;
    bool m_Ready = false;
};

} // namespace zyn::impl
