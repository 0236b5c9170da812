#pragma once

#include "engine/runtime/FrameworkSingleton.h"

#include <string>

namespace zyn {

class Image;
class OutputStream;

namespace impl {
class ImageFormatEncoder;
}

enum class e_ImageEncoderId : int {
    Jpeg = 0,
};

// Writes images; JPEG is the only format.
class ImageSaver : public FrameworkSingleton {
public:
    static ImageSaver & Instance();

    // Saves with the encoder's default quality. The file is replaced only when the whole
    // image was written; a failure leaves an existing file as it was.
    void SaveImageToFile(const std::string & path, const Image & image, e_ImageEncoderId id);
    // A negative quality is the encoder's default.
    void SaveImageToStream(OutputStream & stream, const Image & image, e_ImageEncoderId id, int quality);

private:
    friend class zyn::FrameworkSingletonFactory;
    ImageSaver() = default;

    impl::ImageFormatEncoder & FindEncoder(e_ImageEncoderId id);
};

} // namespace zyn
