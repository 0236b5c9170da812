/*
 * Reads a BMP file into an Image. ReadHeader parses the 14-byte file header and then either the
 * 12-byte OS/2 header or a 40, 56 or 108-byte Windows header. Pictures with fewer than 16 bits a
 * pixel go through DecodePalette; the others go through DecodeDirect. Both fill a DecodedBmp whose
 * rows are flipped to top-down order when the file stores them bottom-up. ChooseType then maps the
 * decoded bytes to a pixel type, and the bytes are copied into the target. BmpReader counts the
 * bytes it consumes so that SkipTo can land on the pixel offset the file gives.
 */
#include "engine/graphics/pictures/ImageFormatDecoderBMP.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/InputStream.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace zyn {
namespace impl {

namespace {

// Subtracting this and the info header's size from the pixel offset gives the room the palette
// takes.
constexpr unsigned c_FileHeaderSize = 14;
// Bytes of the 108-byte header after its four masks.
constexpr unsigned c_Version4Tail = 52;
// These masks describe the usual 32-bit layout read little-endian: blue in byte 0, green in 1, red
// in 2 and alpha in 3. DecodeDirect copies this layout byte by byte instead of extracting each
// channel.
constexpr std::uint32_t c_StandardRed32 = 0xFF0000;
constexpr std::uint32_t c_StandardGreen32 = 0xFF00;
constexpr std::uint32_t c_StandardBlue32 = 0xFF;
constexpr std::uint32_t c_StandardAlpha32 = 0xFF000000u;

// A failure reason; the decoder wraps it into the message that names the file.
struct BmpError {
    std::string reason;
};

// Every parse failure goes through here as a BmpError, which Decode catches and reports with the
// source's name.
[[noreturn]] void Fail(const char * reason)
{
    throw BmpError{reason};
}

// Reads the little-endian fields and counts the bytes taken, so the pixel data is found by
// the offset the file gives.
class BmpReader {
public:
    explicit BmpReader(InputStream & stream) : m_Stream(stream) {}

    std::uint8_t U8()
    {
        ++m_Consumed;
        return m_Stream.ReadByte();
    }
    std::uint16_t U16()
    {
        // The low byte is read in its own statement, because the evaluation order of the two
        // operands of | is unspecified.
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    std::uint32_t U32()
    {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    void Skip(unsigned count)
    {
        m_Stream.Skip(count);
        m_Consumed += count;
    }
    void Read(std::uint8_t * buffer, unsigned size)
    {
        m_Stream.Read(buffer, size);
        m_Consumed += size;
    }
    // Skips to the file offset; an offset already passed means the file is broken.
    void SkipTo(std::uint32_t offset)
    {
        // For example, a 14-byte file header, a 40-byte info header and a 16-entry palette leave
        // m_Consumed at 118. An offset of 118 then skips nothing, while an offset of 100 fails.
        if (offset < m_Consumed) {
            Fail("Corrupt BMP");
        }
        Skip(offset - static_cast<unsigned>(m_Consumed));
    }
    // Bytes the stream can still deliver.
    unsigned long long Remaining() const
    {
        // A position at or past the end gives 0, not a wrapped unsigned difference.
        const unsigned size = m_Stream.GetSize();
        const unsigned position = m_Stream.GetPosition();
        return size > position ? size - position : 0;
    }

private:
    InputStream & m_Stream;
    unsigned long long m_Consumed = 0;
};

struct BmpHeader {
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    bool bottomUp = false;
    std::uint32_t compression = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
    std::uint32_t offset = 0;
    std::uint32_t headerSize = 0;
    unsigned paletteSize = 0;
};

// These are the defaults for uncompressed direct-colour pictures: 8-8-8 for 32 bits, and 5-5-5 for
// 16 bits.
void SetDefaultMasks(BmpHeader & h)
{
    if (h.bitsPerPixel == 32) {
        h.redMask = c_StandardRed32;
        h.greenMask = c_StandardGreen32;
        h.blueMask = c_StandardBlue32;
    } else {
        h.redMask = 0x7C00;
        h.greenMask = 0x3E0;
        h.blueMask = 0x1F;
    }
    h.alphaMask = 0;
}

void ReadMasks(BmpReader & in, BmpHeader & h, bool withAlpha)
{
    h.redMask = in.U32();
    h.greenMask = in.U32();
    h.blueMask = in.U32();
    h.alphaMask = withAlpha ? in.U32() : 0;
}

// Compression and colour masks of the Windows headers (40, 56 and 108 bytes).
void ReadInfoHeader(BmpReader & in, BmpHeader & h)
{
    h.compression = in.U32();
    // Codes 1 and 2 are run-length encodings, which this decoder does not read.
    if (h.compression == 1 || h.compression == 2) {
        Fail("BMP type not supported: RLE");
    }
    // These 20 bytes are the image size, the two resolutions and the two colour counts of the
    // 40-byte layout.
    in.Skip(20);
    // The larger headers hold four masks; the 40-byte header is followed by three only
    // when it uses bit fields.
    if (h.headerSize != 40) {
        ReadMasks(in, h, true);
    }
    // The rest of the version-4 header (colour space and gamma) stands between the masks
    // and the palette.
    if (h.headerSize == 108) {
        in.Skip(c_Version4Tail);
    }
    const bool directColor = h.bitsPerPixel == 16 || h.bitsPerPixel == 32;
    if (!directColor) {
        return;
    }
    // Uncompressed pixels ignore any masks read from the header and take the defaults.
    if (h.compression == 0) {
        const std::uint32_t alpha = h.alphaMask;
        SetDefaultMasks(h);
        // A version 4 header may still declare an alpha channel in the fourth byte.
        h.alphaMask = h.headerSize == 108 ? alpha : 0;
        return;
    }
    // Past this point only bit-field compression (code 3) is accepted for 16 and 32-bit pictures.
    if (h.compression != 3) {
        Fail("bad BMP");
    }
    if (h.headerSize == 40) {
        // With bit fields, the 40-byte header is followed by three masks. They lie before the
        // offset, so SkipTo still accounts for them.
        ReadMasks(in, h, false);
    }
    // Equal masks, all-zero ones included, cannot separate the channels.
    if (h.redMask == h.greenMask && h.greenMask == h.blueMask) {
        Fail("bad BMP");
    }
}

BmpHeader ReadHeader(BmpReader & in)
{
    if (in.U8() != 'B' || in.U8() != 'M') {
        Fail("Corrupt BMP");
    }
    // These 8 bytes are the file size and two reserved fields.
    in.Skip(8);
    BmpHeader h;
    h.offset = in.U32();
    h.headerSize = in.U32();
    long long height = 0;
    // The OS/2 header stores unsigned 16-bit sizes; the Windows headers store signed 32-bit ones.
    if (h.headerSize == 12) {
        h.width = in.U16();
        height = in.U16();
    } else if (h.headerSize == 40 || h.headerSize == 56 || h.headerSize == 108) {
        h.width = static_cast<std::int32_t>(in.U32());
        height = static_cast<std::int32_t>(in.U32());
    } else {
        Fail("BMP type not supported: unknown");
    }
    // The plane count must be 1.
    if (in.U16() != 1) {
        Fail("bad BMP");
    }
    h.bitsPerPixel = in.U16();
    // A positive height means rows are stored bottom to top. For example, −20 gives a height of 20
    // with bottomUp false. Because the height is held as a long long, negating INT32_MIN cannot
    // overflow; that single value is then refused by the check below.
    h.bottomUp = height > 0;
    height = height < 0 ? -height : height;
    if (h.width <= 0 || height == 0 || height > INT32_MAX) {
        Fail("Corrupt BMP");
    }
    // A palette picture of one or four bits a pixel grows eight times over when decoded to
    // bytes: the other decoders' limits hold here too.
    if (!ImageFormatDecoder::IsWithinLimits(static_cast<unsigned long long>(h.width),
                                                static_cast<unsigned long long>(height))) {
        throw BmpError{"image too large (" + std::to_string(h.width) + "x" + std::to_string(height) + ")"};
    }
    h.height = static_cast<int>(height);

    if (h.headerSize == 12) {
        // The OS/2 palette of three-byte entries lies between the header and the pixels.
        if (h.bitsPerPixel < 24 && h.offset > c_FileHeaderSize + 12) {
            // For example, an offset of 32 leaves 6 bytes after the 26 bytes of headers, which
            // gives 2 three-byte entries.
            h.paletteSize = (h.offset - c_FileHeaderSize - 12) / 3;
        }
        return h;
    }
    ReadInfoHeader(in, h);
    // For example, a 40-byte header with an offset of 1078 gives (1078 − 54) / 4 = 256 entries.
    if (h.bitsPerPixel < 16 && h.offset > c_FileHeaderSize + h.headerSize) {
        h.paletteSize = (h.offset - c_FileHeaderSize - h.headerSize) / 4;
    }
    return h;
}

// Rows of rowBytes padded to 4, height of them, must still be in the stream.
unsigned PaddedRowBytes(const BmpReader & in, unsigned long long rowBytes, int height)
{
    // For example, a 24-bit picture 3 pixels wide has 9 row bytes, padded to 12. The whole padded
    // size is checked against the stream before any pixel buffer is allocated.
    const unsigned long long padded = (rowBytes + 3) / 4 * 4;
    if (padded * static_cast<unsigned long long>(height) > in.Remaining()) {
        Fail("Corrupt BMP");
    }
    return static_cast<unsigned>(padded);
}

struct DecodedBmp {
    int bytesPerPixel = 4;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> pixels;
};

void DecodePalette(BmpReader & in, const BmpHeader & h, DecodedBmp & out)
{
    if (h.paletteSize == 0) {
        Fail("Corrupt BMP");
    }
    // OS/2 entries are blue, green and red; Windows entries add a fourth, unused byte.
    const unsigned entryBytes = h.headerSize == 12 ? 3 : 4;
    if (static_cast<unsigned long long>(h.paletteSize) * entryBytes > in.Remaining()) {
        Fail("Corrupt BMP");
    }
    std::vector<Color> palette(h.paletteSize);
    bool grey = true;
    for (Color & c : palette) {
        c.b = in.U8();
        c.g = in.U8();
        c.r = in.U8();
        c.a = 255;
        if (entryBytes == 4) {
            in.U8();
        }
        // When every entry is grey, 4 and 8-bit pictures decode to one byte a pixel (Luminance)
        // instead of four.
        grey = grey && c.r == c.g && c.g == c.b;
    }
    // An index beyond the palette shows black.
    auto entry = [&](unsigned index) { return index < palette.size() ? palette[index] : Color::Black(); };
    // This comes after the palette, so a palette that runs past the pixel offset is reported as
    // corrupt.
    in.SkipTo(h.offset);

    unsigned long long rowBytes = 0;
    switch (h.bitsPerPixel) {
    case 1:
        rowBytes = (static_cast<unsigned long long>(h.width) + 7) / 8;
        break;
    case 4:
        rowBytes = (static_cast<unsigned long long>(h.width) + 1) / 2;
        break;
    case 8:
        rowBytes = static_cast<unsigned long long>(h.width);
        break;
    default:
        Fail("Corrupt BMP");
    }
    const unsigned padded = PaddedRowBytes(in, rowBytes, h.height);
    // One-bit pictures keep their packed bits, so their output row is rowBytes long. For example,
    // a width of 10 gives 2 bytes, read from a padded row of 4.
    out.bytesPerPixel = (h.bitsPerPixel == 1 || grey) ? 1 : 4;
    out.rowBytes = h.bitsPerPixel == 1 ? rowBytes : static_cast<std::size_t>(h.width) * out.bytesPerPixel;
    out.pixels.resize(out.rowBytes * h.height);
    std::vector<std::uint8_t> row(padded);
    for (int y = 0; y < h.height; ++y) {
        in.Read(row.data(), padded);
        std::uint8_t * o = out.pixels.data() + out.rowBytes * y;
        if (h.bitsPerPixel == 1) {
            for (unsigned long long i = 0; i < rowBytes; ++i) {
                std::uint8_t bits = 0;
                for (int b = 0; b < 8; ++b) {
                    // A bit is set where its palette entry is not black, so a palette that starts
                    // with white inverts the stored bits. Bits past the width come from the row's
                    // filler.
                    if (entry((row[i] >> (7 - b)) & 1) != Color::Black()) {
                        bits |= static_cast<std::uint8_t>(0x80 >> b);
                    }
                }
                o[i] = bits;
            }
            continue;
        }
        for (int x = 0; x < h.width; ++x) {
            // In 4-bit rows the high nibble comes first. For example, x = 3 reads the low nibble
            // of row[1].
            const unsigned index =
                h.bitsPerPixel == 8 ? row[x] : ((x & 1) ? (row[x / 2] & 0xF) : (row[x / 2] >> 4));
            const Color c = entry(index);
            if (out.bytesPerPixel == 1) {
                *o++ = c.r;
            } else {
                *o++ = c.r;
                *o++ = c.g;
                *o++ = c.b;
                *o++ = 255;
            }
        }
    }
}

// Returns the index of the highest set bit, or −1 for 0. For example, 0xF800 gives 15.
int HighBit(std::uint32_t mask)
{
    int bit = -1;
    while (mask) {
        ++bit;
        mask >>= 1;
    }
    return bit;
}

// Each step clears the lowest set bit, so the loop runs once per set bit.
int BitCount(std::uint32_t mask)
{
    int count = 0;
    for (; mask; mask &= mask - 1) {
        ++count;
    }
    return count;
}

// One channel of a bit-field pixel, scaled to eight bits.
struct MaskChannel {
    // The shift moves the channel's top bit to bit 7. For example, 0x7C00 has its high bit at 14,
    // so it shifts right by 7; a zero mask shifts left by 8 and always extracts 0.
    explicit MaskChannel(std::uint32_t m) : mask(m), shift(HighBit(m) - 7), bits(BitCount(m)) {}

    std::uint8_t Extract(std::uint32_t pixel) const
    {
        std::uint32_t v = pixel & mask;
        v = shift >= 0 ? v >> shift : v << -shift;
        // Narrow channels repeat their bits downwards, so that a full channel is 255 wherever
        // its mask lies.
        std::uint32_t result = v;
        // For example, a full 5-bit channel gives v = 0xF8. At z = 5 the loop adds 0xF8 >> 5 = 7,
        // making 0xFF, and z = 10 stops the loop. A 1-bit channel adds its bit at every position
        // from 1 to 7.
        for (int z = bits; z > 0 && z < 8; z += bits) {
            result += v >> z;
        }
        return static_cast<std::uint8_t>(result > 255 ? 255 : result);
    }

    std::uint32_t mask;
    int shift;
    int bits;
};

void DecodeDirect(BmpReader & in, const BmpHeader & h, DecodedBmp & out)
{
    in.SkipTo(h.offset);
    const int bytesIn = h.bitsPerPixel / 8;
    if (h.bitsPerPixel != 16 && h.bitsPerPixel != 24 && h.bitsPerPixel != 32) {
        Fail("Corrupt BMP");
    }
    const unsigned long long rowBytes = static_cast<unsigned long long>(h.width) * bytesIn;
    // 32-bit rows need no filler; 16- and 24-bit rows end on a multiple of 4 bytes.
    const unsigned padded = PaddedRowBytes(in, rowBytes, h.height);
    // The standard layout takes the byte-copy path. An uncompressed file qualifies with its
    // default masks; a bit-field file qualifies only with an 0xFF000000 alpha mask.
    const bool standard32 = h.bitsPerPixel == 32 && h.redMask == c_StandardRed32 &&
                            h.greenMask == c_StandardGreen32 && h.blueMask == c_StandardBlue32 &&
                            (h.compression == 0 || h.alphaMask == c_StandardAlpha32);
    // Outside the standard layout, a zero colour mask would leave that channel always 0, so the
    // file is refused.
    if (h.bitsPerPixel == 32 && !standard32 && (h.redMask == 0 || h.greenMask == 0 || h.blueMask == 0)) {
        Fail("Corrupt BMP");
    }
    const MaskChannel red(h.redMask);
    const MaskChannel green(h.greenMask);
    const MaskChannel blue(h.blueMask);
    const MaskChannel alpha(h.alphaMask);

    // Sixteen-bit pixels are kept as their two raw bytes. All other depths are expanded to four
    // bytes in red, green, blue, alpha order.
    out.bytesPerPixel = h.bitsPerPixel == 16 ? 2 : 4;
    out.rowBytes = static_cast<std::size_t>(h.width) * out.bytesPerPixel;
    out.pixels.resize(out.rowBytes * h.height);
    std::vector<std::uint8_t> row(padded);
    for (int y = 0; y < h.height; ++y) {
        in.Read(row.data(), padded);
        const std::uint8_t * p = row.data();
        std::uint8_t * o = out.pixels.data() + out.rowBytes * y;
        for (int x = 0; x < h.width; ++x, p += bytesIn) {
            if (h.bitsPerPixel == 16) {
                *o++ = p[0];
                *o++ = p[1];
            } else if (h.bitsPerPixel == 24) {
                *o++ = p[2];
                *o++ = p[1];
                *o++ = p[0];
                *o++ = 255;
            } else if (standard32) {
                std::uint8_t a = p[3];
                // Without a declared alpha mask, a zero fourth byte is replaced by the OR of the
                // colour bytes. For example, (0x10, 0, 0, 0) gets alpha 0x10, while pure black
                // stays at 0.
                if (h.alphaMask != c_StandardAlpha32 && h.compression == 0 && a == 0) {
                    a = static_cast<std::uint8_t>(p[0] | p[1] | p[2]);
                }
                *o++ = p[2];
                *o++ = p[1];
                *o++ = p[0];
                *o++ = a;
            } else {
                // The four file bytes are assembled little-endian, so the masks apply as the
                // header states them.
                const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
                *o++ = red.Extract(v);
                *o++ = green.Extract(v);
                *o++ = blue.Extract(v);
                *o++ = h.alphaMask ? alpha.Extract(v) : 255;
            }
        }
    }
}

// Twenty-four-bit and uncompressed 32-bit pictures become RGBX8; bit-field 32-bit pictures become
// RGBA8. Sixteen-bit pictures are accepted only as 5-6-5 bit fields, so an uncompressed 16-bit
// file, which takes the default 5-5-5 masks, comes back unsupported.
e_PixelType ChooseType(const BmpHeader & h, int bytesPerPixel, bool & supported)
{
    supported = true;
    switch (bytesPerPixel) {
    case 1:
        return h.bitsPerPixel == 1 ? e_PixelType::BW1 : e_PixelType::Luminance;
    case 2:
        supported = h.compression == 3 && h.redMask == 0xF800 && h.greenMask == 0x7E0 && h.blueMask == 0x1F;
        return e_PixelType::RGB565;
    default:
        return h.compression == 0 ? e_PixelType::RGBX8 : e_PixelType::RGBA8;
    }
}

// Rows are swapped in pairs from both ends inward; with an odd height the middle row stays where
// it is.
void ReverseRows(DecodedBmp & bmp, int height)
{
    std::vector<std::uint8_t> & p = bmp.pixels;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(p.begin() + bmp.rowBytes * top, p.begin() + bmp.rowBytes * (top + 1),
                         p.begin() + bmp.rowBytes * bottom);
    }
}

} // namespace

ImageFormatDecoderBMP & ImageFormatDecoderBMP::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ImageFormatDecoderBMP>();
}

bool ImageFormatDecoderBMP::IsAcceptable(const std::string & extension)
{
    return extension == "bmp";
}

void ImageFormatDecoderBMP::Decode(InputStream & source, Image & target)
{
    // These are declared outside the try block so the steps after the handlers can read them.
    BmpHeader header;
    DecodedBmp bmp;
    try {
        BmpReader in(source);
        header = ReadHeader(in);
        if (header.bitsPerPixel < 16) {
            DecodePalette(in, header, bmp);
        } else {
            DecodeDirect(in, header, bmp);
        }
    } catch (const BmpError & e) {
        // Each of the three handlers names the source, so a failure from the reader, from
        // allocation or from the stream reads alike.
        ExceptionStream() << "Failed to load image \"" << source.GetName() << "\". Reason: " << e.reason << "."
                          << zyn::ExceptionStreamEnd;
    } catch (const std::bad_alloc &) {
        ExceptionStream() << "Failed to load image \"" << source.GetName() << "\". Reason: Out of memory."
                          << zyn::ExceptionStreamEnd;
    } catch (const Exception & e) {
        ExceptionStream() << "Failed to load image \"" << source.GetName()
                          << "\". Reason: " << e.GetErrorMessage() << "." << zyn::ExceptionStreamEnd;
    }
    // Image holds its rows top to bottom, so bottom-up rows are flipped before the copy.
    if (header.bottomUp) {
        ReverseRows(bmp, header.height);
    }
    bool supported = true;
    const e_PixelType type = ChooseType(header, bmp.bytesPerPixel, supported);
    if (!supported) {
        // The only refusal here is a 16-bit picture in another layout than 5-6-5.
        ExceptionStream() << "Failed to load image \"" << source.GetName()
                          << "\". Unsupported pixel size: " << bmp.bytesPerPixel
                          << ". Reason: 16-bit pixels are read only as 5-6-5 bit fields; save the picture with 24 or"
                          << " 32 bits per pixel, or with 16 bits as 5-6-5." << zyn::ExceptionStreamEnd;
    }
    // The decoded byte count is passed explicitly, so the buffer holds exactly the decoded rows,
    // including BW1's packed rows.
    target.Realloc(header.width, header.height, type, bmp.pixels.size());
    std::copy(bmp.pixels.begin(), bmp.pixels.end(), target.GetPixels());
}

} // namespace impl
} // namespace zyn
