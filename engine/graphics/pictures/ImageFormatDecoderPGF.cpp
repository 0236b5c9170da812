#include "engine/graphics/pictures/ImageFormatDecoderPGF.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/PGFInputStream.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/MemoryInputStream.h"

#include <PGFimage.h>

#include <cstdint>
#include <cstring>

namespace zyn {
namespace impl {

namespace {

// Bytes of the fixed header after the pre-header.
constexpr std::size_t c_HeaderSize = 16;
// The length of libpgf's longest wavelet filter, which each side must keep at every level.
constexpr std::uint64_t c_FilterLength = 5;

std::uint32_t ReadU32(const unsigned char * p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The layouts this decoder reads: bits per pixel, channel count and the image modes that
// libpgf decodes with that many channels.
bool IsReadableLayout(int bitsPerPixel, int channels, int mode)
{
    switch (bitsPerPixel) {
    case 8:
        return channels == 1 && mode == ImageModeGrayScale;
    case 16:
        return channels == 2 && (mode == ImageModeDuotone || mode == ImageModeGray16);
    case 24:
        return channels == 3 && mode == ImageModeRGBColor;
    case 32:
        return channels == 4 && mode == ImageModeRGBA;
    default:
        return false;
    }
}

[[noreturn]] void ThrowInvalidHeader(const std::string & name)
{
    ExceptionStream() << "Failed to load PGF image: " << name << ". Error: invalid header." << zyn::ExceptionStreamEnd;
}

// libpgf trusts its header: it allocates from the sizes and indexes its channel tables with
// the channel count. Only headers this decoder can use reach it. A file without the PGF tag
// is libpgf's to refuse.
void CheckHeader(const ByteBlock & bytes, const std::string & name)
{
    const unsigned char * data = bytes.GetData();
    if (bytes.GetSize() < 4 || std::memcmp(data, "PGF", 3) != 0) {
        return;
    }
    const int version = data[3];
    // Before version 6 the header size field has 16 bits.
    const std::size_t header = (version & Version6) ? 8 : 6;
    if (!(version & Version2) || bytes.GetSize() < header + c_HeaderSize) {
        ThrowInvalidHeader(name);
    }
    const std::uint32_t width = ReadU32(data + header);
    const std::uint32_t height = ReadU32(data + header + 4);
    const int levels = data[header + 8];
    const int quality = data[header + 9];
    const int bitsPerPixel = data[header + 10];
    const int channels = data[header + 11];
    const int mode = data[header + 12];
    if (!IsReadableLayout(bitsPerPixel, channels, mode)) {
        ExceptionStream() << "Failed to load image \"" << name << "\". Unsupported image format, channels: " << channels
                          << ", bpp: " << bitsPerPixel << "." << zyn::ExceptionStreamEnd;
    }
    if (width == 0 || height == 0 || !ImageFormatDecoder::IsWithinLimits(width, height)) {
        ExceptionStream() << "Failed to load PGF image: " << name << ". Error: unsupported size (" << width << "x"
                          << height << ")." << zyn::ExceptionStreamEnd;
    }
    // Every transform level halves the sides. libpgf's encoder uses no more levels than leave
    // the shorter side at least its wavelet filter's length, and its decoder reads and writes
    // past the subbands of a header that claims more.
    const std::uint32_t shorter = width < height ? width : height;
    if (levels > MaxLevel || quality > MaxQuality || (levels > 0 && (c_FilterLength << levels) > shorter)) {
        ThrowInvalidHeader(name);
    }
    // The engine decodes whole pictures only; libpgf trusts the region headers of such files.
    if (version & PGFROI) {
        ExceptionStream() << "Failed to load PGF image: " << name << ". Error: regions of interest are not supported."
                          << zyn::ExceptionStreamEnd;
    }
}

// libpgf leaves the plain channel buffers of an image without transform levels (a very
// small picture) to nobody; this owner frees them.
class PgfImage : public CPGFImage {
public:
    PgfImage() = default;
    PgfImage(const PgfImage &) = delete;
    PgfImage & operator=(const PgfImage &) = delete;
    ~PgfImage()
    {
        if (m_header.nLevels != 0) {
            return;
        }
        for (int i = 0; i < m_header.channels && i < MaxChannels; ++i) {
            delete[] m_channel[i];
            m_channel[i] = nullptr;
        }
    }
};

struct PgfLayout {
    e_PixelType type;
    int channelMap[4];
};

bool LayoutForDepth(int bitsPerPixel, PgfLayout & layout)
{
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
    ByteBlock bytes;
    source.ReadBlock(bytes);
    CheckHeader(bytes, name);
    RefCounterPtr<MemoryInputStream> memory(
        new MemoryInputStream(bytes.GetData(), static_cast<unsigned>(bytes.GetSize()), name));
    PGFInputStream stream(*memory);
    int code = 0;
    try {
        PgfImage pgf;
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
        pgf.GetBitmap(target.GetWidth() * pixelSize, target.GetPixels(), static_cast<BYTE>(pixelSize * 8),
                      layout.channelMap);
        return;
    } catch (const IOException & e) {
        code = e.error;
    }
    ExceptionStream() << "Failed to load PGF image: " << name << ". Error: " << code << "." << zyn::ExceptionStreamEnd;
}

} // namespace impl
} // namespace zyn
