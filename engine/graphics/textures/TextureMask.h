#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageBitMask.h"
#include "engine/runtime/RefCounter.h"

#include <vector>

namespace zyn {

// The opaque pixels of every frame of a texture, in untrimmed frame pixels.
class TextureMask : public virtual RefCounter {
public:
    // frameCount frames side by side; a count of 0 counts as 1.
    TextureMask(Image & image, unsigned frameCount);
    // One frame: the rectangle.
    TextureMask(Image & image, const RectT<int> & rect);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    unsigned GetFrameCount() const { return static_cast<unsigned>(m_Frames.size()); }
    // The index must be below GetFrameCount().
    const ImageBitMask & GetFrameMask(unsigned frame) const { return *m_Frames[frame]; }
    // False for a frame beyond the mask's frames.
    bool IsOpaque(unsigned frame, const PointT<int> & p) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<RefCounterPtr<ImageBitMask>> m_Frames;
};

} // namespace zyn
