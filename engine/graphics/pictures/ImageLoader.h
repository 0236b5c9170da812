#pragma once

#include "engine/runtime/FrameworkSingleton.h"

#include <string>
#include <vector>

namespace zyn {

class Image;
class InputStream;

namespace impl {
class ImageFormatDecoder;
}

// Reads images by the extension of their file name: PNG and JPEG (also names without an
// extension), PGF, BMP and PVR.
class ImageLoader : public FrameworkSingleton {
public:
    static ImageLoader & Instance();

    void LoadImageFromFile(const std::string & path, Image & image);
    // The image is named after the file-name part of the stream's name.
    void LoadImageFromStream(InputStream & stream, Image & image);
    // Seconds spent decoding so far.
    float GetTotalLoadingTime() const { return m_TotalTime; }

private:
    friend class zyn::FrameworkSingletonFactory;
    ImageLoader();
    ~ImageLoader() override;

    impl::ImageFormatDecoder & FindDecoder(const std::string & name);

    float m_TotalTime = 0.0f;
    std::vector<impl::ImageFormatDecoder *> m_Decoders;
};

} // namespace zyn
