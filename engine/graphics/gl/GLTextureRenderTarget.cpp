/*
 * Backs a texture render target with an empty RGBX8 GLTexture that is never larger than the back
 * buffer. Present copies the drawn corner of the back buffer into that texture, and IsTextureReady
 * reports whether the latest copy succeeded.
 */
#include "engine/graphics/gl/GLTextureRenderTarget.h"

#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/gl/GLTexture.h"
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/textures/TextureTraits.h"

#include <algorithm>

namespace zyn::impl {
namespace {

// The part of the requested size that the back buffer can hold.
PointT<int> LimitToBackBuffer(GLRenderer & renderer, const PointT<int> & size)
{
    // Each side is clamped to the back buffer and to at least 1: a 2048x100 request with a
    // 1280x720 back buffer becomes 1280x100, and a zero side becomes 1.
    const PointT<int> backBuffer = renderer.GetBackBufferSize();
    return PointT<int>(std::max(1, std::min(size.x, backBuffer.x)), std::max(1, std::min(size.y, backBuffer.y)));
}

} // namespace

GLTextureRenderTarget::GLTextureRenderTarget(GLRenderer & renderer, bool keep, const PointT<int> & size)
    : m_pRenderer(&renderer),
      m_pTexture(new GLTexture(renderer, keep ? c_TextureKeepImages : 0, LimitToBackBuffer(renderer, size),
                               e_PixelType::RGBX8))
{
}

GLTextureRenderTarget::~GLTextureRenderTarget() = default;

PointT<int> GLTextureRenderTarget::GetSize() const
{
    return m_pTexture->GetPieceSize(0);
}

e_PixelType GLTextureRenderTarget::GetPixelType() const
{
    return e_PixelType::RGBX8;
}

Texture & GLTextureRenderTarget::GetTexture()
{
    return *m_pTexture;
}

bool GLTextureRenderTarget::Present()
{
    // Only the latest copy counts, so a failed copy marks an earlier good texture as not ready.
    m_Ready = m_pTexture->CopyFromFrameBuffer();
    return m_Ready;
}

} // namespace zyn::impl
