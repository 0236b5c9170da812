/*
 * Builds one bit mask per frame of a strip, or one for a single rectangle, and answers hit tests
 * by frame index.
 */
#include "engine/graphics/textures/TextureMask.h"

#include <algorithm>

namespace zyn {

TextureMask::TextureMask(Image & image, unsigned frameCount)
{
    const unsigned count = std::max(1u, frameCount);
    // The remainder is dropped: width 100 with 3 frames gives frames at 0, 33 and 66, 33 wide, and
    // column 99 belongs to no frame.
    m_Width = static_cast<int>(static_cast<unsigned>(image.GetWidth()) / count);
    m_Height = image.GetHeight();
    for (unsigned i = 0; i < count; ++i) {
        const int left = static_cast<int>(i) * m_Width;
        m_Frames.push_back(new ImageBitMask(image, RectT<int>(left, 0, left + m_Width, m_Height)));
    }
}

TextureMask::TextureMask(Image & image, const RectT<int> & rect)
    : m_Width(std::max(0, rect.GetWidth())), m_Height(std::max(0, rect.GetHeight()))
{
    m_Frames.push_back(new ImageBitMask(image, rect));
}

bool TextureMask::IsOpaque(unsigned frame, const PointT<int> & p) const
{
    if (frame >= m_Frames.size()) {
        return false;
    }
    return m_Frames[frame]->IsMaskPixel(p);
}

} // namespace zyn
