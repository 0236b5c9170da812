/*
 * Uses an image's black pixels as a hit mask, reading the pixels on every query; points outside
 * the image never hit.
 */
#include "engine/graphics/pictures/ImageMaskByImage.h"

namespace zyn {

ImageMaskByImage::ImageMaskByImage(Image & image) : m_pImage(&image)
{
}

bool ImageMaskByImage::IsMaskPixel(const PointT<int> & p) const
{
    if (!m_pImage->GetRect().Contains(p)) {
        return false;
    }
    switch (m_pImage->GetPixelType()) {
    case e_PixelType::Luminance:
        return IsMaskPixelL(p);
    case e_PixelType::BW1:
        return IsMaskPixelBW1(p);
    default:
        return false;
    }
}

bool ImageMaskByImage::IsMaskPixelL(const PointT<int> & p) const
{
    const std::uint8_t * pixel = m_pImage->GetPixels(p);
    // Black means a byte value of 0; any other grey level is not part of the mask.
    return pixel && *pixel == 0;
}

bool ImageMaskByImage::IsMaskPixelBW1(const PointT<int> & p) const
{
    // Eight pixels share a byte, leftmost in the high bit. Example: x = 10 reads byte 1 and tests
    // mask 0x20, and a clear bit means black.
    const std::uint8_t * byte = m_pImage->GetPixelBlock(PointT<int>(p.x / 8, p.y));
    return byte && (*byte & (0x80 >> (p.x % 8))) == 0;
}

} // namespace zyn
