/*
 * Backs a texture render target with an RGBX8 recording texture of the requested size, and reads
 * the size and pixel type back from that texture.
 */
#include "engine/graphics/recording/RecordingRenderTarget.h"

#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingTexture.h"

namespace zyn::impl {

RecordingRenderTarget::RecordingRenderTarget(RecordingRenderer & renderer, bool keep, const PointT<int> & size)
    : m_pTexture(new RecordingTexture(renderer, keep ? c_TextureKeepImages : 0, size, e_PixelType::RGBX8))
{
}

PointT<int> RecordingRenderTarget::GetSize() const
{
    // Piece 0 is the whole target, since an empty texture is made with one piece.
    return m_pTexture->GetPieceSize(0);
}

e_PixelType RecordingRenderTarget::GetPixelType() const
{
    e_PixelType type = e_PixelType::RGBX8;
    m_pTexture->GetPixelType(type);
    return type;
}

} // namespace zyn::impl
