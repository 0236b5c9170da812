#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageMask.h"

namespace zyn {

// A mask read from an image at every call: the black pixels of a Luminance or BW1 image.
// Images of other types mark nothing.
class ImageMaskByImage : public ImageMask {
public:
    explicit ImageMaskByImage(Image & image);

    bool IsMaskPixel(const PointT<int> & p) const override;
    const RefCounterPtr<Image> & GetImage() const { return m_pImage; }

private:
    bool IsMaskPixelL(const PointT<int> & p) const;
    bool IsMaskPixelBW1(const PointT<int> & p) const;

    RefCounterPtr<Image> m_pImage;
};

} // namespace zyn
