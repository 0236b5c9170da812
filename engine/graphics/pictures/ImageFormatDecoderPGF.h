#pragma once

#include "engine/graphics/pictures/ImageFormatDecoder.h"
#include "engine/runtime/FrameworkSingleton.h"

namespace zyn {
namespace impl {

// PGF images through libpgf: 8-bit grey, grey with alpha, RGB and RGBA.
class ImageFormatDecoderPGF : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderPGF & Instance();
    bool IsAcceptable(const std::string & extension) override;
    void Decode(InputStream & source, Image & target) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    ImageFormatDecoderPGF() = default;
};

} // namespace impl
} // namespace zyn
