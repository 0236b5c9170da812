/*
 * Converts between packed 0xAARRGGBB words and texture formats in memory. ReadTexel and WriteTexel
 * each handle one texel of an uncompressed format. DecodeTexels and EncodeTexels walk whole images
 * either row by row using the pitch, or, for DXT formats, 4x4 block by block through squish.
 * Formats without alpha read as opaque, luminance formats put one value into red, green and blue,
 * and formats the switches do not list read as 0 and are not written.
 */
#include "engine/platform/dx8/Texels.h"

#include <squish.h>

#include <algorithm>
#include <cstring>

namespace zyn::impl::dx8 {
namespace {

// Each argument must already be in 0..255, because nothing masks it before shifting.
std::uint32_t Pack(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

unsigned Expand(unsigned value, unsigned bits)
{
    // Scales an n-bit value to 0..255, rounding to nearest. With 5 bits, 31 gives (7905+15)/31 =
    // 255 and 16 gives (4080+15)/31 = 132.
    return (value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

unsigned Reduce(unsigned value, unsigned bits)
{
    // The inverse scaling, also rounded: 255 at 5 bits gives 31, and 132 gives (4092+127)/255 =
    // 16, so Expand followed by Reduce returns 16.
    return (value * ((1u << bits) - 1) + 127) / 255;
}

unsigned Luminance(std::uint32_t argb)
{
    const unsigned r = (argb >> 16) & 0xFF;
    const unsigned g = (argb >> 8) & 0xFF;
    const unsigned b = argb & 0xFF;
    // The weights sum to 256 and the +128 rounds, so white stays at 255: (65280+128)>>8 is 255.
    return (r * 77 + g * 150 + b * 29 + 128) >> 8;
}

int SquishFlags(e_Format format)
{
    switch (format) {
    case e_Format::DXT1:
        return squish::kDxt1;
    case e_Format::DXT3:
        return squish::kDxt3;
    default:
        // Any other format gets the DXT5 flag; the callers reach this only for DXT formats.
        return squish::kDxt5;
    }
}

} // namespace

std::uint32_t ReadTexel(e_Format format, const std::uint8_t * p)
{
    switch (format) {
    case e_Format::A8R8G8B8:
        // Bytes are stored blue, green, red, alpha in memory.
        return Pack(p[3], p[2], p[1], p[0]);
    case e_Format::X8R8G8B8:
    case e_Format::R8G8B8:
        return Pack(255, p[2], p[1], p[0]);
    case e_Format::R5G6B5: {
        // 16-bit texels are read low byte first.
        const unsigned v = p[0] | (p[1] << 8);
        return Pack(255, Expand(v >> 11, 5), Expand((v >> 5) & 0x3F, 6), Expand(v & 0x1F, 5));
    }
    case e_Format::A4R4G4B4: {
        const unsigned v = p[0] | (p[1] << 8);
        return Pack(Expand(v >> 12, 4), Expand((v >> 8) & 0xF, 4), Expand((v >> 4) & 0xF, 4), Expand(v & 0xF, 4));
    }
    case e_Format::A8L8:
        // The low byte is luminance and the high byte is alpha.
        return Pack(p[1], p[0], p[0], p[0]);
    case e_Format::A4L4: {
        // The low nibble is luminance and the high nibble is alpha.
        const unsigned l = Expand(p[0] & 0xF, 4);
        return Pack(Expand(p[0] >> 4, 4), l, l, l);
    }
    case e_Format::L8:
        return Pack(255, p[0], p[0], p[0]);
    default:
        return 0;
    }
}

void WriteTexel(e_Format format, std::uint8_t * p, std::uint32_t argb)
{
    const unsigned a = argb >> 24;
    const unsigned r = (argb >> 16) & 0xFF;
    const unsigned g = (argb >> 8) & 0xFF;
    const unsigned b = argb & 0xFF;
    switch (format) {
    case e_Format::A8R8G8B8:
    case e_Format::X8R8G8B8:
        p[0] = static_cast<std::uint8_t>(b);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(r);
        // X8R8G8B8 stores 255 in its unused byte, whatever the input alpha.
        p[3] = static_cast<std::uint8_t>(format == e_Format::X8R8G8B8 ? 255 : a);
        break;
    case e_Format::R8G8B8:
        p[0] = static_cast<std::uint8_t>(b);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(r);
        break;
    case e_Format::R5G6B5: {
        const unsigned v = (Reduce(r, 5) << 11) | (Reduce(g, 6) << 5) | Reduce(b, 5);
        p[0] = static_cast<std::uint8_t>(v & 0xFF);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        break;
    }
    case e_Format::A4R4G4B4: {
        const unsigned v = (Reduce(a, 4) << 12) | (Reduce(r, 4) << 8) | (Reduce(g, 4) << 4) | Reduce(b, 4);
        p[0] = static_cast<std::uint8_t>(v & 0xFF);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        break;
    }
    case e_Format::A8L8:
        p[0] = static_cast<std::uint8_t>(Luminance(argb));
        p[1] = static_cast<std::uint8_t>(a);
        break;
    case e_Format::A4L4:
        // Alpha and luminance are each reduced to 4 bits, with alpha in the high nibble.
        p[0] = static_cast<std::uint8_t>((Reduce(a, 4) << 4) | Reduce(Luminance(argb), 4));
        break;
    case e_Format::L8:
        p[0] = static_cast<std::uint8_t>(Luminance(argb));
        break;
    default:
        break;
    }
}

void CopyTexelRow(const std::uint8_t * from, std::uint8_t * to, unsigned count, std::uint32_t orMask)
{
    // On a little-endian host, the blue, green, red, alpha bytes already form 0xAARRGGBB words, so
    // a plain byte copy suffices.
    if (orMask == 0) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * 4);
        return;
    }
    for (unsigned x = 0; x < count; ++x, from += 4, to += 4) {
        std::uint32_t texel = 0;
        // Going through memcpy reads and writes whole words through byte pointers that need not be
        // aligned.
        std::memcpy(&texel, from, sizeof(texel));
        texel |= orMask;
        std::memcpy(to, &texel, sizeof(texel));
    }
}

void DecodeTexels(e_Format format, const std::uint8_t * bits, int pitch, unsigned width, unsigned height,
                  std::uint32_t * out)
{
    if (!IsDxtFormat(format)) {
        const unsigned size = FormatBlockBytes(format);
        for (unsigned y = 0; y < height; ++y) {
            // pitch is the byte distance between source rows, while out is packed at width words
            // per row.
            const std::uint8_t * p = bits + static_cast<std::ptrdiff_t>(y) * pitch;
            std::uint32_t * row = out + static_cast<std::size_t>(y) * width;
            if (format == e_Format::A8R8G8B8 || format == e_Format::X8R8G8B8) {
                // Without alpha in memory, texels read as opaque.
                CopyTexelRow(p, reinterpret_cast<std::uint8_t *>(row), width,
                             format == e_Format::X8R8G8B8 ? 0xFF000000u : 0u);
                continue;
            }
            for (unsigned x = 0; x < width; ++x, p += size) {
                row[x] = ReadTexel(format, p);
            }
        }
        return;
    }
    const int flags = SquishFlags(format);
    const unsigned blockBytes = FormatBlockBytes(format);
    for (unsigned by = 0; by < height; by += 4) {
        // Here pitch is the byte distance between rows of 4x4 blocks.
        const std::uint8_t * block = bits + static_cast<std::ptrdiff_t>(by / 4) * pitch;
        for (unsigned bx = 0; bx < width; bx += 4, block += blockBytes) {
            squish::u8 rgba[64];
            // squish produces 16 texels as RGBA bytes in row-major order.
            squish::Decompress(rgba, block, flags);
            // Edge blocks are clipped, so images whose sizes are not multiples of 4 write only
            // their real texels.
            for (unsigned y = 0; y < 4 && by + y < height; ++y) {
                for (unsigned x = 0; x < 4 && bx + x < width; ++x) {
                    const squish::u8 * t = rgba + 4 * (4 * y + x);
                    // Reorders squish's RGBA bytes into the packed ARGB word.
                    out[static_cast<std::size_t>(by + y) * width + bx + x] = Pack(t[3], t[0], t[1], t[2]);
                }
            }
        }
    }
}

void EncodeTexels(e_Format format, const std::uint32_t * argb, unsigned width, unsigned height, std::uint8_t * bits,
                  int pitch)
{
    if (!IsDxtFormat(format)) {
        const unsigned size = FormatBlockBytes(format);
        for (unsigned y = 0; y < height; ++y) {
            std::uint8_t * p = bits + static_cast<std::ptrdiff_t>(y) * pitch;
            const std::uint32_t * row = argb + static_cast<std::size_t>(y) * width;
            for (unsigned x = 0; x < width; ++x, p += size) {
                WriteTexel(format, p, row[x]);
            }
        }
        return;
    }
    const int flags = SquishFlags(format);
    const unsigned blockBytes = FormatBlockBytes(format);
    for (unsigned by = 0; by < height; by += 4) {
        std::uint8_t * block = bits + static_cast<std::ptrdiff_t>(by / 4) * pitch;
        for (unsigned bx = 0; bx < width; bx += 4, block += blockBytes) {
            // Zeroed, so the padding texels of edge blocks have defined values.
            squish::u8 rgba[64] = {};
            int mask = 0;
            for (unsigned y = 0; y < 4 && by + y < height; ++y) {
                for (unsigned x = 0; x < 4 && bx + x < width; ++x) {
                    const std::uint32_t t = argb[static_cast<std::size_t>(by + y) * width + bx + x];
                    squish::u8 * o = rgba + 4 * (4 * y + x);
                    o[0] = static_cast<squish::u8>(t >> 16);
                    o[1] = static_cast<squish::u8>(t >> 8);
                    o[2] = static_cast<squish::u8>(t);
                    o[3] = static_cast<squish::u8>(t >> 24);
                    // One bit per real texel lets CompressMasked ignore the padding. For width 6,
                    // the second block column sets bits 0, 1, 4, 5, 8, 9, 12 and 13.
                    mask |= 1 << (4 * y + x);
                }
            }
            squish::CompressMasked(rgba, mask, block, flags);
        }
    }
}

} // namespace zyn::impl::dx8
