/*
 * Reads a PowerVR texture with the 52-byte little-endian header and loads only its first top-level
 * surface into an Image. Decode checks the header size and tag, maps the format code and alpha
 * flag to an engine pixel type, and checks the dimensions against the shared limits and the block
 * layout. It then reads exactly the top level's byte count, but only if that many bytes remain in
 * the stream. Parse errors, allocation failures and engine exceptions raised inside the try block
 * become one message that names the stream.
 */
#include "engine/graphics/pictures/ImageFormatDecoderPVR.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/PvrtcDecompressor.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/InputStream.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace zyn {
namespace impl {

namespace {

// The header's own first field must hold this value, so it also identifies the header version.
constexpr unsigned c_PvrHeaderSize = 52;

// Carries a reason out of the try block in Decode, which reports it with the file name.
struct PvrError {
    std::string message;
};

std::uint32_t Field(const std::array<std::uint8_t, c_PvrHeaderSize> & header, unsigned offset)
{
    // Little-endian: bytes 34 00 00 00 give 52. The top byte is widened first so that shifting it
    // by 24 cannot reach the sign bit of an int.
    return header[offset] | (header[offset + 1] << 8) | (header[offset + 2] << 16) |
           (static_cast<std::uint32_t>(header[offset + 3]) << 24);
}

// Only the PVRTC codes 24 and 25 use the alpha flag. Any other code throws, so the caller never
// receives an unmapped type.
e_PixelType FormatToType(std::uint32_t code, bool alpha)
{
    switch (code) {
    case 5:
        return e_PixelType::RGBA8;
    case 16:
        return e_PixelType::RGBA4;
    case 21:
        return e_PixelType::RGB8;
    case 24:
        return alpha ? e_PixelType::PVR2_RGBA : e_PixelType::PVR2_RGB;
    case 25:
        return alpha ? e_PixelType::PVR4_RGBA : e_PixelType::PVR4_RGB;
    case 32:
        return e_PixelType::DXT1;
    case 34:
        return e_PixelType::DXT3;
    case 36:
        return e_PixelType::DXT5;
    case 124:
        return e_PixelType::BW1;
    default:
        throw PvrError{"Unsupported format."};
    }
}

bool IsPvrtc(e_PixelType type)
{
    // Depends on the enumerators from PVR2_RGB to PVR4_RGBA being declared next to each other.
    return type >= e_PixelType::PVR2_RGB && type <= e_PixelType::PVR4_RGBA;
}

// The other decoders' limits hold here too: compressed data spends as little as two bits on a
// pixel that decompresses to four bytes, so a file of tens of megabytes could otherwise ask
// for gigabytes once decompressed.
void CheckSize(std::uint32_t width, std::uint32_t height)
{
    if (!ImageFormatDecoder::IsWithinLimits(width, height)) {
        throw PvrError{"Image too large (" + std::to_string(width) + "x" + std::to_string(height) + ")."};
    }
}

// Bytes of the top level of a picture within the limits; PVRTC data holds at least 2 x 2
// blocks.
unsigned long long DataSize(e_PixelType type, std::uint32_t width, std::uint32_t height)
{
    // Sides must be whole multiples of the block size. PVRTC data also needs a size the
    // decompressor accepts and at least one block on each side.
    const bool sizeOk = width % Image::GetPixelBlockWidth(type) == 0 && height % Image::GetPixelBlockHeight(type) == 0;
    const bool pvrtcOk = !IsPvrtc(type) ||
                         (PvrtcDecompressor::IsValidSize(static_cast<int>(width), static_cast<int>(height)) &&
                          width >= static_cast<std::uint32_t>(Image::GetPixelBlockWidth(type)) &&
                          height >= static_cast<std::uint32_t>(Image::GetPixelBlockHeight(type)));
    if (!sizeOk || !pvrtcOk) {
        throw PvrError{"Incorrect width or height - not multiple of block dimension."};
    }
    if (IsPvrtc(type)) {
        const bool twoBpp = type == e_PixelType::PVR2_RGB || type == e_PixelType::PVR2_RGBA;
        return PvrtcDecompressor::GetDataSize(static_cast<int>(width), static_cast<int>(height), twoBpp);
    }
    // The sides are already within limits, and 64-bit arithmetic keeps the product from
    // overflowing. With 4x4 blocks of 8 bytes, a 64x32 picture gives 16x8 = 128 blocks, or 1024
    // bytes.
    const unsigned long long blocks = static_cast<unsigned long long>(width / Image::GetPixelBlockWidth(type)) *
                                      (height / Image::GetPixelBlockHeight(type));
    return blocks * Image::GetPixelBlockSize(type);
}

} // namespace

ImageFormatDecoderPVR & ImageFormatDecoderPVR::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ImageFormatDecoderPVR>();
}

bool ImageFormatDecoderPVR::IsAcceptable(const std::string & extension)
{
    return extension == "pvr";
}

void ImageFormatDecoderPVR::Decode(InputStream & source, Image & target)
{
    std::string error;
    try {
        std::array<std::uint8_t, c_PvrHeaderSize> header{};
        source.Read(header.data(), c_PvrHeaderSize);
        if (Field(header, 0) != c_PvrHeaderSize) {
            throw PvrError{"Invalid header size."};
        }
        if (std::memcmp(header.data() + 44, "PVR!", 4) != 0) {
            throw PvrError{"Invalid header tag."};
        }
        const std::uint32_t height = Field(header, 4);
        const std::uint32_t width = Field(header, 8);
        // Only the low byte of the format field is the code; the field at offset 40 is nonzero
        // when there is alpha.
        const e_PixelType type = FormatToType(Field(header, 16) & 0xFF, Field(header, 40) != 0);
        // Only the first surface of the top level is read: the counts of levels and surfaces
        // and the data size of the header are not used.
        CheckSize(width, height);
        const unsigned long long size = DataSize(type, width, height);
        const unsigned position = source.GetPosition();
        // When the position is at or past the end, the remaining byte count is zero instead of
        // wrapping around as unsigned.
        if (size > (source.GetSize() > position ? source.GetSize() - position : 0)) {
            throw PvrError{"Image data exceeds the file."};
        }
        std::vector<unsigned char> data;
        source.ReadBytes(static_cast<unsigned>(size), data);
        // The data size is passed because compressed types have no plain width-times-pixel-size
        // layout.
        target.Realloc(static_cast<int>(width), static_cast<int>(height), type, data.size());
        std::copy(data.begin(), data.end(), target.GetPixels());
        return;
    } catch (const PvrError & e) {
        error = e.message;
    } catch (const std::bad_alloc &) {
        // A failed allocation for the data vector or the image is reported like any other load
        // error.
        error = "Out of memory.";
    } catch (const Exception & e) {
        error = e.GetErrorMessage();
    }
    ExceptionStream() << "Failed to load PVR image: " << source.GetName() << ". Error: " << error << "."
                      << zyn::ExceptionStreamEnd;
}

} // namespace impl
} // namespace zyn
