/*
 * Turns an encoded shape picture into tightly packed RGBA8 bytes for the kit. It answers false
 * instead of throwing when the engine's loader or converter raises an engine Exception.
 */
#include "engine/particles/pyro/PyroShapeDecoder.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/pictures/PixelType.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"

namespace zyn::impl {

bool PyroShapeDecoder::Decode(const std::vector<unsigned char> & encoded, std::vector<unsigned char> & rgba,
                              int & width, int & height)
{
    try {
        RefCounterPtr<MemoryInputStream> stream(
            new MemoryInputStream(encoded.data(), static_cast<unsigned>(encoded.size()), std::string()));
        RefCounterPtr<Image> image(new Image());
        ImageLoader::Instance().LoadImageFromStream(*stream, *image);
        // A picture in any other pixel type is converted first, so the copy below can take four
        // bytes per pixel.
        if (image->GetPixelType() != e_PixelType::RGBA8) {
            RefCounterPtr<Image> converted;
            ConvertPixelType(*image, image->GetRect(), e_PixelType::RGBA8, converted);
            image = converted;
        }
        width = image->GetWidth();
        height = image->GetHeight();
        // A 16×8 picture fills 512 bytes.
        rgba.assign(image->GetPixels(), image->GetPixels() + static_cast<std::size_t>(width) * height * 4);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace zyn::impl
