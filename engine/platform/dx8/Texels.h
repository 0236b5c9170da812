#pragma once

#include "engine/platform/dx8/DeviceTypes.h"

#include <cstdint>

// Conversion between the device's storage formats and 32-bit texels 0xAARRGGBB.
namespace zyn::impl::dx8 {

// One texel of an uncompressed format; formats without alpha read as opaque.
std::uint32_t ReadTexel(e_Format format, const std::uint8_t * p);
void WriteTexel(e_Format format, std::uint8_t * p, std::uint32_t argb);

// count 32-bit texels from one row into another, with the bits of orMask set in each.
void CopyTexelRow(const std::uint8_t * from, std::uint8_t * to, unsigned count, std::uint32_t orMask);

// width x height texels from rows pitch bytes apart (rows of 4x4 blocks for the DXT formats).
void DecodeTexels(e_Format format, const std::uint8_t * bits, int pitch, unsigned width, unsigned height,
                  std::uint32_t * out);
// The reverse; DXT formats are compressed with libsquish, a block at a time.
void EncodeTexels(e_Format format, const std::uint32_t * argb, unsigned width, unsigned height, std::uint8_t * bits,
                  int pitch);

} // namespace zyn::impl::dx8
