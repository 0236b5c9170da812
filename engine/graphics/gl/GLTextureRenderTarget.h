#pragma once

#include "engine/graphics/gl/GLRenderTarget.h"
#include "engine/graphics/renderer/RenderTarget.h"

namespace zyn::impl {

class GLRenderer;
class GLTexture;

// A target drawn into the lower-left corner of the back buffer and copied into its texture
// when the frame is displayed. It is never larger than the back buffer, and its texture is
// ready only after a copy succeeded.
class GLTextureRenderTarget : public TextureRenderTarget, public GLRenderTarget {
public:
    // keep becomes the keep-images trait of the texture.
    GLTextureRenderTarget(GLRenderer & renderer, bool keep, const PointT<int> & size);
    ~GLTextureRenderTarget() override;

    PointT<int> GetSize() const override;
    bool IsTextureReady() const override { return m_Ready; }
    e_PixelType GetPixelType() const override;
    Texture & GetTexture() override;
    float GetTexelOffset() const override { return 0.5f; }
    bool IsTextureTarget() const override { return true; }
    bool Present() override;

private:
    RefCounterPtr<GLRenderer> m_pRenderer;
    RefCounterPtr<GLTexture> m_pTexture;
    bool m_Ready = false;
};

} // namespace zyn::impl
