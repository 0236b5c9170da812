#pragma once

#include "engine/graphics/pictures/ImageFormatDecoder.h"
#include "engine/runtime/FrameworkSingleton.h"

namespace zyn {
namespace impl {

// PNG and JPEG (also names without an extension), told apart by their content and decoded
// by libpng and libjpeg-turbo; the reason of a failure is the library's own message.
class ImageFormatDecoderSTBI : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderSTBI & Instance();
    bool IsAcceptable(const std::string & extension) override;
    void Decode(InputStream & source, Image & target) override;

    // Images with more pixels, or a longer side, are refused before they are decoded.
    static constexpr int c_MaxSide = 16384;
    static constexpr long long c_MaxPixels = 64LL * 1024 * 1024;
    // Whether a picture of this size keeps to both limits; every decoder asks before it
    // allocates pixels, since a few header bytes can claim any size.
    static bool IsWithinLimits(unsigned long long width, unsigned long long height);

private:
    friend class zyn::FrameworkSingletonFactory;
    ImageFormatDecoderSTBI() = default;
};

} // namespace impl
} // namespace zyn
