#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zyn::impl {

// Writes pictures as opaque 8-bit RGB PNG files, saved safely (a failure leaves an older file
// of the name whole).
class PngFile {
public:
    // The bytes of one row of pixels, rows counted from the top.
    using RowSource = std::function<const std::uint8_t *(int row)>;

    PngFile() = delete;

    // Pixels of 3 bytes (red, green, blue) or 4 (a fourth byte that is dropped). Throws an
    // Exception naming the file when it cannot be written.
    static void Save(const std::string & path, int width, int height, int bytesPerPixel, const RowSource & rows);
};

} // namespace zyn::impl
