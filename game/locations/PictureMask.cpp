/*
 * Chooses the mask class by pixel type: luminance and one-bit pictures get a mask built from the
 * image's pixels, and every other type gets a bit mask over the whole image rectangle.
 */
#include "game/locations/PictureMask.h"

#include "engine/graphics/pictures/ImageBitMask.h"
#include "engine/graphics/pictures/ImageMaskByImage.h"

namespace TarnelCore {

zyn::RefCounterPtr<zyn::ImageMask> MakePictureMask(zyn::Image & image)
{
    const zyn::e_PixelType type = image.GetPixelType();
    if (type == zyn::e_PixelType::Luminance || type == zyn::e_PixelType::BW1) {
        return zyn::RefCounterPtr<zyn::ImageMask>(new zyn::ImageMaskByImage(image));
    }
    return zyn::RefCounterPtr<zyn::ImageMask>(new zyn::ImageBitMask(image, image.GetRect()));
}

} // namespace TarnelCore
