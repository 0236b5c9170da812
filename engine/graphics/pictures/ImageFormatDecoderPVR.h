#pragma once

#include "engine/graphics/pictures/ImageFormatDecoder.h"
#include "engine/runtime/FrameworkSingleton.h"

namespace zyn {
namespace impl {

// PowerVR texture files (the 52-byte header version): the first surface of the top level.
class ImageFormatDecoderPVR : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderPVR & Instance();
    bool IsAcceptable(const std::string & extension) override;
    void Decode(InputStream & source, Image & target) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    ImageFormatDecoderPVR() = default;
};

} // namespace impl
} // namespace zyn
