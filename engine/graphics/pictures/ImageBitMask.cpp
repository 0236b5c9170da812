/*
 * Builds a fixed bit grid from one rectangle of an image when constructed, then answers mask
 * queries from that grid. Query points are relative to the rectangle's top-left corner, not to the
 * image's.
 */
#include "engine/graphics/pictures/ImageBitMask.h"

#include <algorithm>

namespace zyn {

namespace {

constexpr int c_OpaqueAlpha = 10;

} // namespace

ImageBitMask::ImageBitMask(Image & image, const RectT<int> & rect)
    : m_Width(std::max(0, rect.GetWidth())),
      m_Height(std::max(0, rect.GetHeight())),
      m_Bits(static_cast<std::size_t>(m_Width) * m_Height, false)
{
    AddImage(image, rect);
}

void ImageBitMask::AddImage(Image & image, const RectT<int> & rect)
{
    RefCounterPtr<Image> plain;
    image.GetDecompressedImage(plain);
    const bool luminance = plain->GetPixelType() == e_PixelType::Luminance;
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const PointT<int> p(rect.left + x, rect.top + y);
            bool set = false;
            if (luminance) {
                const std::uint8_t * pixel = plain->GetPixels(p);
                // A point outside the image has no pixel byte, so its bit stays unset.
                set = pixel && *pixel == 0;
            } else {
                set = plain->GetPixelColor(p).a >= c_OpaqueAlpha;
            }
            m_Bits[static_cast<std::size_t>(y) * m_Width + x] = set;
        }
    }
}

bool ImageBitMask::IsMaskPixel(const PointT<int> & p) const
{
    // Points beyond the rectangle's clamped size answer false, so an empty or inverted rectangle
    // gives a mask that never matches.
    if (p.x < 0 || p.y < 0 || p.x >= m_Width || p.y >= m_Height) {
        return false;
    }
    return m_Bits[static_cast<std::size_t>(p.y) * m_Width + p.x];
}

} // namespace zyn
