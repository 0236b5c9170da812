/*
 * Decides hits against a grey picture, using the image's own pixel grid shifted by an offset.
 */
#include "engine/controls/TControlMask.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/ExceptionStream.h"

namespace zyn::impl {

TControlImageMask::TControlImageMask(Image & image, int offsetX, int offsetY) : m_OffsetX(offsetX), m_OffsetY(offsetY)
{
    // Decompressed so that pixels can be indexed directly, one byte each.
    image.GetDecompressedImage(m_pImage);
    if (m_pImage->GetPixelType() != e_PixelType::Luminance) {
        ExceptionStream() << "Unsupported button mask pixel format. \"" << image.GetImagePath() << "\"." << zyn::ExceptionStreamEnd;
    }
}

TControlImageMask::~TControlImageMask() = default;

bool TControlImageMask::HitTest(int x, int y) const
{
    const int column = x - m_OffsetX;
    const int row = y - m_OffsetY;
    // Points off the picture miss: with offset (5, 5), the point (4, 10) gives column -1.
    if (column < 0 || row < 0 || column >= m_pImage->GetWidth() || row >= m_pImage->GetHeight()) {
        return false;
    }
    // Row-major index into the pixels.
    return m_pImage->GetPixels()[static_cast<std::size_t>(row) * m_pImage->GetWidth() + column] == 0;
}

} // namespace zyn::impl
