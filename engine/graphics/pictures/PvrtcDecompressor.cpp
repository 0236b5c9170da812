/*
 * Decodes PVRTC data in the 2 or 4 bits-per-pixel forms into RGBA8. Each 8-byte block holds a
 * 32-bit modulation word and two endpoint colours, A and B. Decoder reads every block once, in
 * twiddled storage order, into a row-major grid of at least 2 × 2 blocks. Each pixel then
 * interpolates A and B bilinearly from the four blocks around it, with wrap-around at the edges,
 * and blends them by the pixel's modulation weight.
 */
#include "engine/graphics/pictures/PvrtcDecompressor.h"

#include "engine/runtime/PowerOfTwo.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zyn {
namespace impl {

namespace {

constexpr int c_BlockHeight = 4;

// One colour: five-bit red, green and blue, four-bit alpha.
struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// The header of one block, decoded once.
struct Block {
    std::uint32_t modulation = 0;
    bool modeBit = false;
    Rgba colorA;
    Rgba colorB;
};

int WidenFourToFive(int value)
{
    // Repeats the top bit as the new low bit: 0xF becomes 0x1F and 0x8 becomes 0x11.
    return (value << 1) | (value >> 3);
}

Rgba DecodeColorA(std::uint32_t word)
{
    Rgba c;
    // Bit 15 set means an opaque colour of 5-bit red, 5-bit green and 4-bit blue. Bit 0 is the
    // block's mode bit, so the blue field starts at bit 1.
    if (word & 0x8000u) {
        c.r = (word >> 10) & 0x1F;
        c.g = (word >> 5) & 0x1F;
        const int blue = (word >> 1) & 0xF;
        c.b = (blue << 1) | (blue >> 3);
        c.a = 0xF;
        return c;
    }
    // In the translucent form, 3 alpha bits are doubled to 4, red and green have 4 bits, and blue
    // has 3 bits widened to 5.
    c.a = ((word >> 12) & 0x7) << 1;
    c.r = WidenFourToFive((word >> 8) & 0xF);
    c.g = WidenFourToFive((word >> 4) & 0xF);
    const int blue = (word >> 1) & 0x7;
    c.b = (blue << 2) | (blue >> 1);
    return c;
}

Rgba DecodeColorB(std::uint32_t word)
{
    // Colour B sits in the upper 16 bits and has a full-width blue field, since it shares no bit
    // with the mode bit.
    const std::uint32_t half = word >> 16;
    Rgba c;
    if (half & 0x8000u) {
        c.r = (half >> 10) & 0x1F;
        c.g = (half >> 5) & 0x1F;
        c.b = half & 0x1F;
        c.a = 0xF;
        return c;
    }
    c.a = ((half >> 12) & 0x7) << 1;
    c.r = WidenFourToFive((half >> 8) & 0xF);
    c.g = WidenFourToFive((half >> 4) & 0xF);
    c.b = WidenFourToFive(half & 0xF);
    return c;
}

std::uint32_t ReadLittleEndian32(const std::uint8_t * p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The storage index of block (x, y): the low bits of both coordinates interleaved (y in the
// even positions), then the remaining bits of the coordinate along the longer side.
std::size_t TwiddledIndex(int gridWidth, int gridHeight, int x, int y)
{
    const int minSide = std::min(gridWidth, gridHeight);
    std::size_t index = 0;
    int shift = 0;
    // Only as many bits as the shorter side needs are interleaved. Example on a 4 × 4 grid: x = 1,
    // y = 2 gives bit 1 from x and bit 2 from y, so the index is 6.
    for (int bit = 1; bit < minSide; bit <<= 1, ++shift) {
        if (y & bit) {
            index |= std::size_t(1) << (2 * shift);
        }
        if (x & bit) {
            index |= std::size_t(1) << (2 * shift + 1);
        }
    }
    const int longer = gridHeight < gridWidth ? x : y;
    return index | (std::size_t(longer >> shift) << (2 * shift));
}

int Wrap(int value, int size)
{
    // Also maps negative values into range: Wrap(−2, 8) is 6.
    return ((value % size) + size) % size;
}

class Decoder {
public:
    Decoder(const std::uint8_t * data, int width, int height, bool twoBpp)
        : m_TwoBpp(twoBpp),
          m_BlockWidth(twoBpp ? 8 : 4),
          m_GridWidth(std::max(2, width / m_BlockWidth)),
          m_GridHeight(std::max(2, height / c_BlockHeight)),
          m_Blocks(std::size_t(m_GridWidth) * m_GridHeight)
    {
        for (int y = 0; y < m_GridHeight; ++y) {
            for (int x = 0; x < m_GridWidth; ++x) {
                // Each block is 8 bytes at its twiddled position: first the modulation word, then
                // the colour word.
                const std::uint8_t * p = data + 8 * TwiddledIndex(m_GridWidth, m_GridHeight, x, y);
                Block & block = m_Blocks[std::size_t(y) * m_GridWidth + x];
                block.modulation = ReadLittleEndian32(p);
                const std::uint32_t colors = ReadLittleEndian32(p + 4);
                block.modeBit = (colors & 1) != 0;
                block.colorA = DecodeColorA(colors);
                block.colorB = DecodeColorB(colors);
            }
        }
    }

    void DecodePixel(int x, int y, std::uint8_t * out) const
    {
        const int halfWidth = m_BlockWidth / 2;
        // Moving back by half a block puts the pixel between four block centres; dx and dy are its
        // offsets from the top-left of those four.
        const int left = Wrap(x - halfWidth, PixelWidth());
        const int top = Wrap(y - c_BlockHeight / 2, PixelHeight());
        const int bx = left / m_BlockWidth;
        const int by = top / c_BlockHeight;
        const int dx = left % m_BlockWidth;
        const int dy = top % c_BlockHeight;
        const Block & p = GetBlock(bx, by);
        const Block & q = GetBlock(bx + 1, by);
        const Block & r = GetBlock(bx, by + 1);
        const Block & s = GetBlock(bx + 1, by + 1);
        const Rgba a = Interpolate(p.colorA, q.colorA, r.colorA, s.colorA, dx, dy);
        const Rgba b = Interpolate(p.colorB, q.colorB, r.colorB, s.colorB, dx, dy);

        bool punchThrough = false;
        const int m = GetWeight(x, y, punchThrough);
        out[0] = Blend(a.r, b.r, m);
        out[1] = Blend(a.g, b.g, m);
        out[2] = Blend(a.b, b.b, m);
        out[3] = punchThrough ? 0 : Blend(a.a, b.a, m);
    }

private:
    int PixelWidth() const { return m_GridWidth * m_BlockWidth; }
    int PixelHeight() const { return m_GridHeight * c_BlockHeight; }

    const Block & GetBlock(int x, int y) const
    {
        return m_Blocks[std::size_t(Wrap(y, m_GridHeight)) * m_GridWidth + Wrap(x, m_GridWidth)];
    }

    // Bilinear interpolation of the four block colours, widened to eight bits.
    Rgba Interpolate(const Rgba & p, const Rgba & q, const Rgba & r, const Rgba & s, int dx, int dy) const
    {
        // The weights add up to w·h, which is 16 for 4 bpp and 32 for 2 bpp.
        const int w = m_BlockWidth;
        const int h = c_BlockHeight;
        auto mix = [&](int vp, int vq, int vr, int vs) {
            return (w - dx) * (h - dy) * vp + dx * (h - dy) * vq + (w - dx) * dy * vr + dx * dy * vs;
        };
        Rgba c;
        c.r = mix(p.r, q.r, r.r, s.r);
        c.g = mix(p.g, q.g, r.g, s.g);
        c.b = mix(p.b, q.b, r.b, s.b);
        c.a = mix(p.a, q.a, r.a, s.a);
        // Example at 4 bpp: a red of 31 sums to 31·16 = 496; shifting by 1 gives 248, and adding
        // 248 >> 5 gives 255. Alpha 15 gives 240, then 240 + 15 = 255.
        const int colorShift = m_TwoBpp ? 2 : 1;
        const int alphaShift = m_TwoBpp ? 1 : 0;
        c.r >>= colorShift;
        c.g >>= colorShift;
        c.b >>= colorShift;
        c.a >>= alphaShift;
        c.r += c.r >> 5;
        c.g += c.g >> 5;
        c.b += c.b >> 5;
        c.a += c.a >> 4;
        return c;
    }

    static std::uint8_t Blend(int a, int b, int m)
    {
        // Computes a + (b − a)·m/8 with m from 0 to 8; m = 3 between 0 and 255 gives 95.
        return static_cast<std::uint8_t>(((b - a) * m + a * 8) >> 3);
    }

    // The stored two-bit (or one-bit) modulation value of a pixel, and its block's mode bit.
    int GetStoredValue(int x, int y, bool & modeBit) const
    {
        x = Wrap(x, PixelWidth());
        y = Wrap(y, PixelHeight());
        const Block & block = GetBlock(x / m_BlockWidth, y / c_BlockHeight);
        const int lx = x % m_BlockWidth;
        const int ly = y % c_BlockHeight;
        modeBit = block.modeBit;
        const int index = ly * m_BlockWidth + lx;
        if (!m_TwoBpp) {
            // At 4 bpp each of the 16 pixels has two bits, in row order.
            return (block.modulation >> (2 * index)) & 3;
        }
        if (!block.modeBit) {
            // At 2 bpp without the mode bit, each of the 32 pixels has one bit, which selects
            // colour A or colour B in full.
            return ((block.modulation >> index) & 1) ? 3 : 0;
        }
        // Only the pixels on even x + y store a value, in row order.
        return (block.modulation >> (2 * (index / 2))) & 3;
    }

    int GetWeight(int x, int y, bool & punchThrough) const
    {
        static constexpr std::array<int, 4> c_Standard = {0, 3, 5, 8};
        static constexpr std::array<int, 4> c_PunchThrough = {0, 4, 4, 8};
        bool modeBit = false;
        const int value = GetStoredValue(x, y, modeBit);
        if (!modeBit) {
            return c_Standard[value];
        }
        if (!m_TwoBpp) {
            // At 4 bpp with the mode bit, value 2 is a half blend with alpha forced to 0.
            punchThrough = value == 2;
            return c_PunchThrough[value];
        }
        if (((x + y) & 1) == 0) {
            return c_Standard[value];
        }
        bool ignored = false;
        // Pixels with odd x + y store nothing and take the rounded mean of the weights of their
        // four neighbours. The neighbours may lie in other blocks and wrap at the edges. Example:
        // weights 0, 3, 5 and 8 sum to 16, and (16 + 2) / 4 = 4.
        const int sum = c_Standard[GetStoredValue(x, y - 1, ignored)] + c_Standard[GetStoredValue(x, y + 1, ignored)] +
                        c_Standard[GetStoredValue(x - 1, y, ignored)] + c_Standard[GetStoredValue(x + 1, y, ignored)];
        return (sum + 2) / 4;
    }

    bool m_TwoBpp;
    int m_BlockWidth;
    int m_GridWidth;
    int m_GridHeight;
    std::vector<Block> m_Blocks;
};

} // namespace

bool PvrtcDecompressor::IsValidSize(int width, int height)
{
    return IsPowerOfTwo(width) && IsPowerOfTwo(height);
}

std::size_t PvrtcDecompressor::GetDataSize(int width, int height, bool twoBitsPerPixel)
{
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    // Example: 16 × 16 at 4 bpp needs 4 × 4 blocks, 128 bytes, while 8 × 4 at 2 bpp is padded to 2
    // × 2 blocks, 32 bytes.
    return std::size_t(std::max(2, width / blockWidth)) * std::size_t(std::max(2, height / c_BlockHeight)) * 8;
}

void PvrtcDecompressor::Decompress(const std::uint8_t * data, int width, int height, bool twoBitsPerPixel,
                                   std::uint8_t * rgba)
{
    const Decoder decoder(data, width, height, twoBitsPerPixel);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The output is row-major RGBA, four bytes per pixel, so it needs width × height × 4
            // bytes.
            decoder.DecodePixel(x, y, rgba + 4 * (std::size_t(y) * width + x));
        }
    }
}

} // namespace impl
} // namespace zyn
