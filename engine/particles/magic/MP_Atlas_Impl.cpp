/*
 * Turns one atlas-change record from the particle library into pixels on the atlas texture.
 * LoadFrame decodes the record's bytes as a picture, converts it to 32-bit pixels, scales it to
 * the rectangle the library asked for, and hands it to PutImage, which each subclass implements
 * for its own texture or textures.
 */
#include "engine/particles/magic/MP_Atlas.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/pictures/PixelType.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/MemoryInputStream.h"

#include <cstring>

namespace zyn {

namespace {

// Nearest neighbour: target pixel (i, j) takes source pixel (i * sw / w, j * sh / h).
void Resample(const Image & source, int width, int height, RefCounterPtr<Image> & out)
{
    // Example: a 4x4 source shrunk to 2x2 makes target pixel (1, 1) read source (1*4/2, 1*4/2) =
    // (2, 2). The long long product keeps large sizes from overflowing int, and the 4-byte copy
    // assumes both images hold RGBA8 pixels.
    out = new Image(width, height, e_PixelType::RGBA8);
    const int sourceWidth = source.GetWidth();
    const int sourceHeight = source.GetHeight();
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const PointT<int> from(static_cast<int>(static_cast<long long>(i) * sourceWidth / width),
                                   static_cast<int>(static_cast<long long>(j) * sourceHeight / height));
            std::memcpy(out->GetPixels(PointT<int>(i, j)), source.GetPixels(from), 4);
        }
    }
}

} // namespace

void MP_Atlas_Impl::LoadFrame(const MAGIC_CHANGE_ATLAS & frame)
{
    // Rejects empty data and non-positive sizes before decoding, which also keeps Resample from
    // dividing by zero.
    if (!frame.data || frame.length == 0 || frame.width <= 0 || frame.height <= 0) {
        return;
    }
    const std::string file = frame.file ? frame.file : "";
    try {
        RefCounterPtr<MemoryInputStream> stream(new MemoryInputStream(frame.data, static_cast<unsigned>(frame.length), file));
        RefCounterPtr<Image> image(new Image());
        ImageLoader::Instance().LoadImageFromStream(*stream, *image);
        if (image->GetPixelSize() != 4) {
            RefCounterPtr<Image> converted;
            ConvertPixelType(*image, image->GetRect(), e_PixelType::RGBA8, converted);
            image = converted;
        }
        // Checks again after conversion because a failed conversion leaves the image without
        // 4-byte pixels. The exception this raises lands in the catch below, so the frame is
        // dropped.
        if (image->GetPixelSize() != 4) {
            ExceptionStream() << "Only 32 bit pixel type is supported for magic particle textures. Texture file: '"
                              << file << "'." << ExceptionStreamEnd;
        }
        if (image->GetWidth() <= 0 || image->GetHeight() <= 0) {
            return;
        }
        // Resampling happens only on a size mismatch, so a frame that already fits is put as
        // decoded.
        if (image->GetWidth() != frame.width || image->GetHeight() != frame.height) {
            RefCounterPtr<Image> resized;
            Resample(*image, frame.width, frame.height, resized);
            image = resized;
        }
        PutImage(*image, PointT<int>(frame.x, frame.y));
    } catch (const Exception &) {
        // The exception wrote its record; the rectangle keeps what it had.
    }
}

} // namespace zyn
