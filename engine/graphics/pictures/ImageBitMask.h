#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageMask.h"

#include <vector>

namespace zyn {

// A mask copied once from a rectangle of an image: black pixels of a Luminance image, else
// pixels whose alpha is at least 10. Compressed images are read through their decompressed
// form.
class ImageBitMask : public ImageMask {
public:
    ImageBitMask(Image & image, const RectT<int> & rect);

    bool IsMaskPixel(const PointT<int> & p) const override;
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    void AddImage(Image & image, const RectT<int> & rect);

    int m_Width = 0;
    int m_Height = 0;
    std::vector<bool> m_Bits;
};

} // namespace zyn
