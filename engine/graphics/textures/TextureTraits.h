#pragma once

namespace zyn {

// Texture traits: a bit set passed to every texture creation.
// The device may store the texture in a smaller format; sheet sides become multiples of 4.
constexpr int c_TextureUseCompression = 1;
// Keep fully transparent borders instead of trimming every piece to its visible pixels.
constexpr int c_TextureLeaveBlankAreas = 2;
// Build a TextureMask for hit tests.
constexpr int c_TextureWithOpaqueMask = 4;
// Keep the source image of each sheet after the upload, so its pixels can be read back.
constexpr int c_TextureKeepImages = 8;

constexpr int MakeTextureTraits(bool useCompression, bool leaveBlankAreas, bool withOpaqueMask)
{
    return (useCompression ? c_TextureUseCompression : 0) | (leaveBlankAreas ? c_TextureLeaveBlankAreas : 0) |
           (withOpaqueMask ? c_TextureWithOpaqueMask : 0);
}

} // namespace zyn
