#pragma once

#include "engine/graphics/pictures/ImageFormatDecoder.h"
#include "engine/runtime/FrameworkSingleton.h"

namespace zyn {
namespace impl {

// Windows and OS/2 bitmaps: palette images of 1, 4 and 8 bits, 16-bit 5-6-5 bit fields,
// 24 and 32 bits. Run-length encoded files are refused.
class ImageFormatDecoderBMP : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderBMP & Instance();
    bool IsAcceptable(const std::string & extension) override;
    void Decode(InputStream & source, Image & target) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    ImageFormatDecoderBMP() = default;
};

} // namespace impl
} // namespace zyn
