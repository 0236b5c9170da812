#include "engine/graphics/pictures/ImageLoader.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageFormatDecoderBMP.h"
#include "engine/graphics/pictures/ImageFormatDecoderPGF.h"
#include "engine/graphics/pictures/ImageFormatDecoderPVR.h"
#include "engine/graphics/pictures/ImageFormatDecoderSTBI.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"

#include <chrono>
#include <iomanip>
#include <sstream>

namespace zyn {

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
    FindDecoder(name).Decode(stream, image);
    std::string fileName;
    FilePath::SplitPath(name, nullptr, &fileName);
    image.SetImageName(fileName);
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
        return *m_Decoders.front();
    }
    const std::string lower = CharConv::ToLower(extension);
    for (impl::ImageFormatDecoder * decoder : m_Decoders) {
        if (decoder->IsAcceptable(lower)) {
            return *decoder;
        }
    }
    ExceptionStream() << "No decoder for image format \"" << extension << "\"." << ExceptionStreamEnd;
}

} // namespace zyn
