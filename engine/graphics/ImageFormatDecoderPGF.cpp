/*
 * Decodes PGF pictures into engine images. Decode reads the whole stream into memory and checks
 * the header's declared size against the STBI decoder's limits. It then feeds a memory stream to
 * libpgf and picks a pixel type and channel map from the bit depth. Finally it has libpgf write
 * the bitmap straight into the target's pixels. libpgf I/O failures are turned into an
 * ExceptionStream report carrying their error code.
 */
#include "engine/graphics/ImageFormatDecoderPGF.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFormatDecoderSTBI.h"
#include "engine/graphics/PGFInputStream.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/MemoryInputStream.h"

#include <PGFimage.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zyn {
namespace impl {

namespace {

// Width sits in bytes 8 to 11 and height in bytes 12 to 15, both little-endian, so a header
// shorter than 16 bytes has no size to check.
constexpr std::size_t c_SizeFieldsEnd = 16;

std::uint32_t ReadU32(const unsigned char * p)
{
    // The top byte is widened to uint32 before the 24-bit shift; shifting it as an int would
    // overflow for byte values of 128 or more.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// libpgf allocates its transform buffers from the header's sizes: refuse sizes that no
// game picture has before it sees them. Anything else wrong with the header is libpgf's
// to report.
void CheckDeclaredSize(const std::vector<unsigned char> & bytes, const std::string & name)
{
    // Short input or a missing "PGF" magic is left for libpgf to reject.
    if (bytes.size() < c_SizeFieldsEnd || std::memcmp(bytes.data(), "PGF", 3) != 0) {
        return;
    }
    const std::uint32_t width = ReadU32(bytes.data() + 8);
    const std::uint32_t height = ReadU32(bytes.data() + 12);
    const int maxSide = ImageFormatDecoderSTBI::c_MaxSide;
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the pixel
    // limit.
    if (width > static_cast<std::uint32_t>(maxSide) || height > static_cast<std::uint32_t>(maxSide) ||
        static_cast<long long>(width) * height > ImageFormatDecoderSTBI::c_MaxPixels) {
        ExceptionStream() << "Failed to load PGF image: " << name << ". Error: image too large (" << width << "x"
                          << height << ")." << zyn::ExceptionStreamEnd;
    }
}

// The pixel type to allocate, plus the channel map passed to GetBitmap for each output channel.
struct PgfLayout {
    e_PixelType type;
    int channelMap[4];
};

bool LayoutForDepth(int bitsPerPixel, PgfLayout & layout)
{
    // Only 8, 16, 24 and 32 bits per pixel have a layout; any other depth returns false. Luminance
    // maps every slot to channel 0, and the colour layouts swap the first and third channels.
    switch (bitsPerPixel) {
    case 8:
        layout = {e_PixelType::Luminance, {0, 0, 0, 0}};
        return true;
    case 16:
        layout = {e_PixelType::LuminanceAlpha, {0, 1, 0, 0}};
        return true;
    case 24:
        layout = {e_PixelType::RGB8, {2, 1, 0, 0}};
        return true;
    case 32:
        layout = {e_PixelType::RGBA8, {2, 1, 0, 3}};
        return true;
    default:
        return false;
    }
}

} // namespace

ImageFormatDecoderPGF & ImageFormatDecoderPGF::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ImageFormatDecoderPGF>();
}

bool ImageFormatDecoderPGF::IsAcceptable(const std::string & extension)
{
    return extension == "pgf";
}

void ImageFormatDecoderPGF::Decode(InputStream & source, Image & target)
{
    const std::string name = source.GetName();
    std::vector<unsigned char> bytes;
    source.ReadAll(bytes);
    // The check runs before libpgf opens the data, so oversized headers never reach its buffer
    // allocation.
    CheckDeclaredSize(bytes, name);
    RefCounterPtr<MemoryInputStream> memory(
        new MemoryInputStream(bytes.data(), static_cast<unsigned>(bytes.size()), name));
    PGFInputStream stream(*memory);
    int code = 0;
    try {
        CPGFImage pgf;
        pgf.Open(&stream);
        pgf.Read(0);
        const int bitsPerPixel = pgf.BPP();
        PgfLayout layout{};
        if (!LayoutForDepth(bitsPerPixel, layout)) {
            ExceptionStream() << "Failed to load image \"" << name << "\". Unsupported image format, channels: "
                              << static_cast<int>(pgf.Channels()) << ", bpp: " << bitsPerPixel << "."
                              << zyn::ExceptionStreamEnd;
        }
        target.Realloc(static_cast<int>(pgf.Width()), static_cast<int>(pgf.Height()), layout.type);
        const int pixelSize = Image::GetPixelSize(layout.type);
        // Row stride is width times pixel size, and the bit depth passed is that pixel size times
        // 8; for example, RGBA8 at width 100 gives a stride of 400.
        pgf.GetBitmap(target.GetWidth() * pixelSize, target.GetPixels(), static_cast<BYTE>(pixelSize * 8),
                      layout.channelMap);
        // The success path returns here, so the report below runs only after an IOException was
        // caught.
        return;
    } catch (const IOException & e) {
        code = e.error;
    }
    ExceptionStream() << "Failed to load PGF image: " << name << ". Error: " << code << "." << zyn::ExceptionStreamEnd;
}

} // namespace impl
} // namespace zyn
