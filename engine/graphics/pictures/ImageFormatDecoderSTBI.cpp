#include "engine/graphics/pictures/ImageFormatDecoderSTBI.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/InputStream.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// No single block of stb's is larger than a decoded picture of the largest accepted size
// at 16 bits per channel; broken compressed data cannot make it grow without bound.
constexpr std::size_t c_MaxAllocation = static_cast<std::size_t>(zyn::impl::ImageFormatDecoderSTBI::c_MaxPixels) * 8 +
                                        (std::size_t(1) << 20);

void * CappedMalloc(std::size_t size)
{
    return size > c_MaxAllocation ? nullptr : std::malloc(size);
}

void * CappedRealloc(void * block, std::size_t size)
{
    return size > c_MaxAllocation ? nullptr : std::realloc(block, size);
}

} // namespace

// The one place that compiles stb_image. Only the formats this decoder stands for are built,
// stb itself refuses sides beyond the decoder's limit, and its allocations are capped.
#define STBI_MALLOC(size) CappedMalloc(size)
#define STBI_REALLOC(block, size) CappedRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

static_assert(STBI_MAX_DIMENSIONS == zyn::impl::ImageFormatDecoderSTBI::c_MaxSide, "one limit for both checks");

namespace zyn {
namespace impl {

namespace {

struct StbiFree {
    void operator()(unsigned char * pixels) const { stbi_image_free(pixels); }
};

e_PixelType ChannelsToType(int channels)
{
    switch (channels) {
    case 1:
        return e_PixelType::Luminance;
    case 2:
        return e_PixelType::LuminanceAlpha;
    case 3:
        return e_PixelType::RGB8;
    default:
        return e_PixelType::RGBA8;
    }
}

} // namespace

ImageFormatDecoderSTBI & ImageFormatDecoderSTBI::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ImageFormatDecoderSTBI>();
}

bool ImageFormatDecoderSTBI::IsAcceptable(const std::string & extension)
{
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}

void ImageFormatDecoderSTBI::Decode(InputStream & source, Image & target)
{
    const std::string name = source.GetName();
    std::vector<unsigned char> bytes;
    source.ReadAll(bytes);
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        ExceptionStream() << "Failed to load image \"" << name << "\". Reason: file too large." << zyn::ExceptionStreamEnd;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) &&
        static_cast<long long>(width) * height > c_MaxPixels) {
        ExceptionStream() << "Failed to load image \"" << name << "\". Reason: image too large (" << width << "x"
                          << height << ")." << zyn::ExceptionStreamEnd;
    }
    std::unique_ptr<unsigned char, StbiFree> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 0));
    if (!pixels) {
        ExceptionStream() << "Failed to load image \"" << name << "\". Reason: " << stbi_failure_reason() << "."
                          << zyn::ExceptionStreamEnd;
    }
    if (channels < 1 || channels > 4) {
        ExceptionStream() << "Failed to load image \"" << name << "\". Unsupported channels: " << channels << "."
                          << zyn::ExceptionStreamEnd;
    }
    target.Realloc(width, height, ChannelsToType(channels));
    std::memcpy(target.GetPixels(), pixels.get(), target.GetPixelsBufferSize());
}

} // namespace impl
} // namespace zyn
