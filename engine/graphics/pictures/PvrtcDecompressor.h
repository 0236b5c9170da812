#pragma once

#include <cstddef>
#include <cstdint>

namespace zyn {
namespace impl {

// Decodes PVRTC data (2 or 4 bits per pixel) into RGBA8 pixels.
class PvrtcDecompressor {
public:
    // Both sides must be powers of two; the data holds at least 2 x 2 blocks.
    static bool IsValidSize(int width, int height);
    // Bytes of block data an image of this size holds.
    static std::size_t GetDataSize(int width, int height, bool twoBitsPerPixel);
    // rgba receives width * height * 4 bytes. The caller checks the size and data first.
    static void Decompress(const std::uint8_t * data, int width, int height, bool twoBitsPerPixel,
                           std::uint8_t * rgba);
};

} // namespace impl
} // namespace zyn
