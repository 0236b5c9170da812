/*
 * Picks a decoder by file-name extension, decodes a stream into an Image, rejects pictures with no
 * pixels, and names the image after its file. The four decoder singletons are obtained when the
 * loader is built, and their order decides which one wins a match. Decode time is summed over all
 * loads and logged when the loader is destroyed. At static initialisation the file also installs a
 * reader that SDL windows use to load cursor pictures through this same loader.
 */
#include "engine/graphics/pictures/ImageLoader.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageFormatDecoderBMP.h"
#include "engine/graphics/pictures/ImageFormatDecoderPGF.h"
#include "engine/graphics/pictures/ImageFormatDecoderPVR.h"
#include "engine/graphics/pictures/ImageFormatDecoderSTBI.h"
#include "engine/platform/WindowSDL.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"

#include <chrono>
#include <iomanip>
#include <sstream>

namespace zyn {
namespace {

// Cursor pictures are read by the loader like every other picture, with its decoders and
// their limits; a picture that does not load leaves the window to its system cursors.
bool ReadCursorPicture(const std::string & path, std::vector<std::uint8_t> & rgba, int & width, int & height)
{
    // A missing file gives false without logging; only a file that exists but fails to decode
    // writes an error record.
    if (!FileSystem::Instance().IsExist(path)) {
        return false;
    }
    RefCounterPtr<Image> image(new Image());
    try {
        ImageLoader::Instance().LoadImageFromFile(path, *image);
    } catch (const Exception & e) {
        WriteFrameworkRecord(e_LogRecord::Error, "Cursor picture not loaded. " + e.GetErrorMessage());
        return false;
    }
    width = image->GetWidth();
    height = image->GetHeight();
    rgba.clear();
    // The output holds four bytes per pixel in row order, for example 32 × 32 × 4 = 4096 bytes for
    // a 32 × 32 cursor.
    rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Reading through GetPixelColor makes any pixel type the decoders produce usable here.
            const Color c = image->GetPixelColor(PointT<int>(x, y));
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return true;
}

// The comma expression runs the registration while this file's statics are initialised, before
// main starts.
[[maybe_unused]] const bool s_CursorReaderInstalled = (impl::WindowSDL::SetCursorPictureReader(&ReadCursorPicture), true);

} // namespace

ImageLoader & ImageLoader::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ImageLoader>();
}

ImageLoader::ImageLoader()
    : m_Decoders{&impl::ImageFormatDecoderSTBI::Instance(), &impl::ImageFormatDecoderPGF::Instance(),
                 &impl::ImageFormatDecoderBMP::Instance(), &impl::ImageFormatDecoderPVR::Instance()}
{
}

ImageLoader::~ImageLoader()
{
    std::ostringstream text;
    // Logs the total with two decimals, for example "ImageLoader loading time: 3.25 s.".
    text << "ImageLoader loading time: " << std::fixed << std::setprecision(2) << m_TotalTime << " s.";
    WriteFrameworkRecord(e_LogRecord::Info, text.str());
}

void ImageLoader::LoadImageFromFile(const std::string & path, Image & image)
{
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenInputStream(path, stream);
    LoadImageFromStream(*stream, image);
}

void ImageLoader::LoadImageFromStream(InputStream & stream, Image & image)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string name = stream.GetName();
    // A decoder or FindDecoder that throws leaves the image unnamed, and that time is not added to
    // the total.
    FindDecoder(name).Decode(stream, image);
    // Every decoder's picture passes here: one without pixels has nothing to show or to
    // click, and an object drawn with it could never be found.
    if (image.GetWidth() == 0 || image.GetHeight() == 0) {
        ExceptionStream() << "Failed to load image \"" << name << "\". Reason: the picture is empty ("
                          << image.GetWidth() << "x" << image.GetHeight() << " pixels)." << ExceptionStreamEnd;
    }
    std::string fileName;
    // Only the file-name part becomes the image name, while the full stream name is kept as its
    // path.
    FilePath::SplitPath(name, nullptr, &fileName);
    image.SetImageName(fileName);
    image.SetImagePath(name);
    // Measured with a steady clock, so changes to the wall clock do not distort the total.
    m_TotalTime += std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    WriteFrameworkRecord(e_LogRecord::Info, "Image loaded: " + fileName);
}

impl::ImageFormatDecoder & ImageLoader::FindDecoder(const std::string & name)
{
    std::string fileName;
    std::string extension;
    FilePath::SplitPath(name, nullptr, &fileName);
    FilePath::SplitName(fileName, nullptr, &extension);
    if (extension.empty()) {
        // With no extension the first decoder is used, which is the STBI decoder that tells PNG
        // from JPEG by content.
        return *m_Decoders.front();
    }
    // Lowercasing the extension first means Button.PNG and Button.png choose the same decoder.
    const std::string lower = CharConv::ToLower(extension);
    for (impl::ImageFormatDecoder * decoder : m_Decoders) {
        if (decoder->IsAcceptable(lower)) {
            return *decoder;
        }
    }
    ExceptionStream() << "Failed to load image \"" << name << "\". Reason: no decoder for image format \"" << extension
                      << "\"." << ExceptionStreamEnd;
}

} // namespace zyn
