#pragma once

#include <cstddef>
#include <cstdint>

// Movie pictures from Y'CbCr planes to the engine's pixels. The RGB conversion has a
// scalar form, the reference, and SIMD kernels that give the same bytes.
namespace zyn::impl {

struct YCbCrPlane {
    const std::uint8_t * data = nullptr;
    std::ptrdiff_t stride = 0;
};

// A decoded picture: the planes Y, Cb and Cr, the visible part in luma samples and how
// chroma is sampled (a shift of 1 halves the resolution along that axis).
struct YCbCrPicture {
    YCbCrPlane planes[3];
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int chromaShiftX = 0;
    int chromaShiftY = 0;
};

// ITU-R BT.601 studio range to full-range RGB in 15-bit fixed point: a channel is the sum
// of scale * sample + offset over its terms, shifted right by 15 and clamped to a byte.
struct ColourTerm {
    int scale;
    int offset;
};
constexpr ColourTerm c_LumaTerm{38142, -610265};     // 1.164
constexpr ColourTerm c_CrToRed{52298, -6694144};     // 1.596
constexpr ColourTerm c_CrToGreen{-26640, 3409920};   // -0.813
constexpr ColourTerm c_CbToGreen{-12812, 1639936};   // -0.391
constexpr ColourTerm c_CbToBlue{66126, -8464128};    // 2.018
constexpr int c_ColourShift = 15;

// Converts count pixels of a row into RGBA bytes with alpha 255; cb and cr point at the
// chroma of the first pixel, which starts a chroma pair where chromaShiftX is 1.
using RgbRowKernel = void (*)(const std::uint8_t * y, const std::uint8_t * cb, const std::uint8_t * cr,
                              int chromaShiftX, int count, std::uint8_t * out);

struct PictureKernels {
    const char * name = "";
    RgbRowKernel rgbRow = nullptr;
};

// AVX2 where the processor has it, SSE2 otherwise.
const PictureKernels & GetPictureKernels();
const PictureKernels & GetScalarPictureKernels();
const PictureKernels & GetSse2PictureKernels();
// Null where the processor lacks AVX2.
const PictureKernels * GetAvx2PictureKernels();

// The scalar row conversion, which the SIMD kernels use for the pixels after their last
// whole group.
void ConvertRgbRowScalar(const std::uint8_t * y, const std::uint8_t * cb, const std::uint8_t * cr, int chromaShiftX,
                         int count, std::uint8_t * out);

// Writes the visible part as RGBA bytes (alpha 255), rows packed one after another.
void ConvertToRgb(const YCbCrPicture & picture, const PictureKernels & kernels, std::uint8_t * out);
// Writes the visible part as one luminance byte per pixel, rows packed.
void ConvertToLuminance(const YCbCrPicture & picture, std::uint8_t * out);

} // namespace zyn::impl
