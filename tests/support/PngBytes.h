#pragma once

#include "engine/runtime/Color.h"
#include "engine/runtime/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::test {

// A minimal PNG file of 8-bit samples, one IDAT chunk, no filtering. The colour type is
// PNG's: 0 grey, 2 RGB, 4 grey and alpha, 6 RGBA; pixels hold the rows tightly packed.
std::vector<std::uint8_t> EncodePng(int width, int height, int colorType, const std::vector<std::uint8_t> & pixels);

// The file bytes of an RGBA PNG of the size, transparent but for the rectangle in colour.
std::string RectPngFile(int width, int height, const RectT<int> & rect, const Color & color);

} // namespace zyn::test
