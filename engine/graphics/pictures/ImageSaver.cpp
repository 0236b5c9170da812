/*
 * Chooses the encoder for an encoder id and writes an image either to a file through SafeFileSaver
 * or straight to a stream. JPEG is the only id that maps to an encoder.
 */
#include "engine/graphics/pictures/ImageSaver.h"

#include "engine/graphics/pictures/ImageFormatEncoderJpeg.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/SafeFileSaver.h"

namespace zyn {

ImageSaver & ImageSaver::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ImageSaver>();
}

void ImageSaver::SaveImageToFile(const std::string & path, const Image & image, e_ImageEncoderId id)
{
    impl::ImageFormatEncoder & encoder = FindEncoder(id);
    // A quality of −1 keeps libjpeg's default quality. SafeFileSaver runs the lambda against its
    // own output stream.
    SafeFileSaver::Save(path, [&](OutputStream & out) { encoder.Encode(out, image, -1); });
}

void ImageSaver::SaveImageToStream(OutputStream & stream, const Image & image, e_ImageEncoderId id, int quality)
{
    FindEncoder(id).Encode(stream, image, quality);
}

impl::ImageFormatEncoder & ImageSaver::FindEncoder(e_ImageEncoderId id)
{
    if (id == e_ImageEncoderId::Jpeg) {
        return impl::ImageFormatEncoderJpeg::Instance();
    }
    // Any id other than Jpeg, including a value cast from a plain int, throws here.
    ExceptionStream() << "No decoder for image format id=\"" << static_cast<int>(id) << "\"." << ExceptionStreamEnd;
}

} // namespace zyn
