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

private:
    friend class zyn::FrameworkSingletonFactory;
    ImageFormatDecoderSTBI() = default;
};

} // namespace impl
} // namespace zyn
