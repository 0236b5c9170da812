/*
 * Writes minimal PNG files from raw pixels with zlib. EncodePng prefixes each row with filter byte
 * 0, deflates all rows into one IDAT chunk, and wraps it with the signature, IHDR and IEND.
 * AppendChunk gives every chunk its length and CRC. RectPngFile fills an RGBA buffer and hands it
 * to EncodePng.
 */
#include "support/PngBytes.h"

#include <zlib.h>

#include <cstddef>

namespace zyn::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBigEndian32(Bytes & bytes, std::uint32_t value)
{
    // PNG stores integers big-endian, so 640 becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Samples per pixel for the colour type; any other type, grey 0 included, counts as one.
std::size_t ChannelsOf(int colorType)
{
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

void AppendChunk(Bytes & png, const char * type, const Bytes & data)
{
    PutBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, which is why start is taken after
    // the length is written.
    PutBigEndian32(png, crc32(0, png.data() + start, static_cast<uInt>(png.size() - start)));
}

} // namespace

Bytes EncodePng(int width, int height, int colorType, const Bytes & pixels)
{
    // For example, 3 pixels wide with type 6 (4 samples) gives 12 bytes per row, and pixels must
    // then hold height times 12 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * ChannelsOf(colorType);
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        // Filter type 0 (None) goes before each row, as PNG requires.
        raw.push_back(0);
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    // compress produces zlib-format data, which is the form IDAT holds.
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    Bytes header;
    PutBigEndian32(header, static_cast<std::uint32_t>(width));
    PutBigEndian32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8 and the colour type, then compression 0, filter method 0 and no interlace.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(colorType), 0, 0, 0});

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", Bytes());
    return png;
}

std::string RectPngFile(int width, int height, const RectT<int> & rect, const Color & color)
{
    // The buffer is zero-filled, so pixels outside the rectangle are transparent black.
    Bytes pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!rect.Contains(PointT<int>(x, y))) {
                continue;
            }
            // Pixels are row-major at 4 bytes each: (x=2, y=1) in a 5-wide picture starts at byte
            // 28.
            std::uint8_t * pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = color.r;
            pixel[1] = color.g;
            pixel[2] = color.b;
            pixel[3] = color.a;
        }
    }
    const Bytes png = EncodePng(width, height, 6, pixels);
    return std::string(png.begin(), png.end());
}

} // namespace zyn::test
