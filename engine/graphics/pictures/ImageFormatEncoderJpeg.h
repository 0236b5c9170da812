#pragma once

#include "engine/graphics/pictures/ImageFormatDecoder.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <memory>

namespace zyn {
namespace impl {

struct JpegCompressor;

// JPEG through libjpeg: grey for the luminance layouts, RGB for the others. The whole file
// is compressed in memory before the first byte reaches the target, so a libjpeg failure
// writes nothing.
class ImageFormatEncoderJpeg : public FrameworkSingleton, public ImageFormatEncoder {
public:
    static ImageFormatEncoderJpeg & Instance();
    void Encode(OutputStream & target, const Image & source, int quality) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    ImageFormatEncoderJpeg();
    ~ImageFormatEncoderJpeg() override;

    std::unique_ptr<JpegCompressor> m_pCompressor;
};

} // namespace impl
} // namespace zyn
