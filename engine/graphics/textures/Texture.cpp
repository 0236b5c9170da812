/*
 * Holds the traits and optional opaque mask shared by all back ends. It maps frame pixels to sheet
 * texture coordinates through the back end's piece queries, and counts releases that leave a
 * texture singly held.
 */
#include "engine/graphics/textures/Texture.h"

namespace zyn {

// The size and pixel type go unused here; the traits are masked, so an empty texture never reports
// WithOpaqueMask even if asked.
Texture::Texture(int traits, const PointT<int> &, e_PixelType) : m_Traits(traits & c_TextureKeepImages)
{
}

Texture::Texture(int traits, Image & image, unsigned frameCount) : m_Traits(traits)
{
    if (traits & c_TextureWithOpaqueMask) {
        m_pOpaqueMask = new TextureMask(image, frameCount);
    }
}

Texture::Texture(int traits, Image & image, const RectT<int> & rect) : m_Traits(traits)
{
    if (traits & c_TextureWithOpaqueMask) {
        m_pOpaqueMask = new TextureMask(image, rect);
    }
}

void Texture::ConvertCoordinates(unsigned piece, const PointT<float> & in, PointT<float> & out) const
{
    const RectT<int> frame = GetPieceRect(piece);
    const PointT<int> sheet = GetPieceTextureSize(piece);
    // GetPieceRect's left is 0 or negative, so adding it shifts frame pixels into the trimmed
    // area: a frame trimmed 3 pixels on the left (left -3) in a 64-wide sheet maps x 3 to (3 - 3)
    // / 64 = 0.
    out.x = (in.x + static_cast<float>(frame.left)) / static_cast<float>(sheet.x);
    out.y = (in.y + static_cast<float>(frame.top)) / static_cast<float>(sheet.y);
}

void Texture::ConvertCoordinates(unsigned piece, const RectT<float> & in, RectT<float> & out) const
{
    PointT<float> topLeft;
    PointT<float> bottomRight;
    ConvertCoordinates(piece, PointT<float>(in.left, in.top), topLeft);
    ConvertCoordinates(piece, PointT<float>(in.right, in.bottom), bottomRight);
    out = RectT<float>(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

unsigned Texture::s_SingleHolderCount = 0;

int Texture::Release() const
{
    const int left = RefCounter::Release();
    // Counted when the base Release answers 1, which is the single reference a cache keeps.
    if (left == 1) {
        ++s_SingleHolderCount;
    }
    return left;
}

void Texture::SetOpaqueMask(TextureMask & mask)
{
    m_pOpaqueMask = &mask;
    m_Traits |= c_TextureWithOpaqueMask;
}

} // namespace zyn
