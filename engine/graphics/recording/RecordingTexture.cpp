/*
 * Records a texture's layout without its pixels. Each constructor fills the list of piece sizes
 * and then reports the texture to the renderer, and the destructor reports its removal. Piece
 * queries, memory info and updates are all answered from that list, at 4 bytes per texel.
 */
#include "engine/graphics/recording/RecordingTexture.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/Renderer.h"

namespace zyn::impl {

RecordingTexture::RecordingTexture(Renderer & renderer, int traits, Image & image, const RectT<int> & rect)
    : Texture(traits, image, rect), m_pRenderer(&renderer), m_Name(image.GetImageName()),
      m_PixelType(image.GetPixelType())
{
    m_PieceSizes.push_back(rect.GetSize());
    // Reported last, once the piece sizes are in place.
    Created();
}

RecordingTexture::RecordingTexture(Renderer & renderer, int traits, Image & image, unsigned frameCount)
    : Texture(traits, image, frameCount), m_pRenderer(&renderer), m_Name(image.GetImageName()),
      m_PixelType(image.GetPixelType())
{
    // Zero frames counts as one. Frames split the width evenly, so a 100-wide image in 3 frames
    // gives pieces 33 wide, and the leftover column is dropped.
    const unsigned frames = frameCount == 0 ? 1 : frameCount;
    const PointT<int> frameSize(image.GetWidth() / static_cast<int>(frames), image.GetHeight());
    m_PieceSizes.assign(frames, frameSize);
    Created();
}

RecordingTexture::RecordingTexture(Renderer & renderer, int traits, const PointT<int> & size, e_PixelType type)
    : Texture(traits, size, type), m_pRenderer(&renderer), m_PixelType(type)
{
    m_PieceSizes.push_back(size);
    Created();
}

RecordingTexture::~RecordingTexture()
{
    // The counted pointer keeps the renderer alive until this report is made.
    m_pRenderer->OnTextureDestroy(*this);
}

void RecordingTexture::Created()
{
    m_pRenderer->OnTextureCreate(*this);
}

PointT<int> RecordingTexture::GetPieceSize(unsigned piece) const
{
    // An out-of-range piece answers a zero size instead of failing.
    return piece < m_PieceSizes.size() ? m_PieceSizes[piece] : PointT<int>();
}

RectT<int> RecordingTexture::GetPieceRect(unsigned piece) const
{
    return RectT<int>(PointT<int>(), GetPieceSize(piece));
}

void RecordingTexture::GetMemoryInfo(TextureMemoryInfo & info) const
{
    info = TextureMemoryInfo();
    info.texelSize = c_TexelSize;
    info.textureSizes = m_PieceSizes;
    info.imagePixelSize = c_TexelSize;
    for (const PointT<int> & size : m_PieceSizes) {
        // Each piece is counted as its own sheet: two 64 x 32 frames take 2 * 64 * 32 * 4 = 16384
        // bytes.
        info.memoryBytes += size.x * size.y * c_TexelSize;
    }
}

bool RecordingTexture::UpdatePiece(unsigned piece, const Image &, const PointT<int> &)
{
    // No pixels are stored, so a valid piece only raises the counter.
    if (piece >= m_PieceSizes.size()) {
        return false;
    }
    ++m_UpdateCount;
    return true;
}

bool RecordingTexture::GetPixelType(e_PixelType & type) const
{
    type = m_PixelType;
    return true;
}

} // namespace zyn::impl
