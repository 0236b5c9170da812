/*
 * Converts decoded Y'CbCr pictures to RGBA bytes or to one byte per pixel, row by row. The scalar
 * RGB form looks up precomputed terms for each sample. ConvertToRgb hands each row to a kernel
 * set, and GetPictureKernels chooses AVX2 or SSE2 once, on its first call, from the processor's
 * features.
 */
#include "engine/video/PictureConversion.h"

#include <algorithm>

namespace zyn::impl {

namespace sse2 {
const PictureKernels & Kernels();
}
namespace avx2 {
const PictureKernels & Kernels();
}

namespace {

// Every term of a channel for every sample value, in the channel's fixed point.
struct ColourTables {
    int y[256];
    int rv[256];
    int gv[256];
    int gu[256];
    int bu[256];

    // Built on the first call to Tables. With the shown terms, Y 16 and Cb, Cr 128 give luma 7 and
    // every chroma term 0, so (7 >> 15) makes black 0.
    ColourTables()
    {
        for (int i = 0; i < 256; ++i) {
            y[i] = Term(c_LumaTerm, i);
            rv[i] = Term(c_CrToRed, i);
            gv[i] = Term(c_CrToGreen, i);
            gu[i] = Term(c_CbToGreen, i);
            bu[i] = Term(c_CbToBlue, i);
        }
    }

    static int Term(const ColourTerm & term, int sample) { return term.scale * sample + term.offset; }
};

const ColourTables & Tables()
{
    static const ColourTables s_Tables;
    return s_Tables;
}

std::uint8_t ClampByte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// The rows of the three planes that one picture row reads, from the picture's left edge.
struct PlaneRows {
    const std::uint8_t * y;
    const std::uint8_t * cb;
    const std::uint8_t * cr;
};

PlaneRows RowsOf(const YCbCrPicture & picture, int row)
{
    const int y = row + picture.top;
    // With chromaShiftY 1, luma rows 10 and 11 both read chroma row 5.
    const int c = y >> picture.chromaShiftY;
    const int chromaLeft = picture.left >> picture.chromaShiftX;
    return {picture.planes[0].data + static_cast<std::ptrdiff_t>(y) * picture.planes[0].stride + picture.left,
            picture.planes[1].data + static_cast<std::ptrdiff_t>(c) * picture.planes[1].stride + chromaLeft,
            picture.planes[2].data + static_cast<std::ptrdiff_t>(c) * picture.planes[2].stride + chromaLeft};
}

const PictureKernels & ScalarKernels()
{
    static const PictureKernels s_Kernels{"scalar", ConvertRgbRowScalar};
    return s_Kernels;
}

} // namespace

void ConvertRgbRowScalar(const std::uint8_t * y, const std::uint8_t * cb, const std::uint8_t * cr, int chromaShiftX,
                         int count, std::uint8_t * out)
{
    const ColourTables & t = Tables();
    for (int x = 0; x < count; ++x, out += 4) {
        const int luma = t.y[y[x]];
        const int u = cb[x >> chromaShiftX];
        const int v = cr[x >> chromaShiftX];
        out[0] = ClampByte((luma + t.rv[v]) >> c_ColourShift);
        out[1] = ClampByte((luma + t.gu[u] + t.gv[v]) >> c_ColourShift);
        out[2] = ClampByte((luma + t.bu[u]) >> c_ColourShift);
        out[3] = 255;
    }
}

void ConvertToRgb(const YCbCrPicture & picture, const PictureKernels & kernels, std::uint8_t * out)
{
    // A picture starting on the second sample of a chroma pair converts that first pixel
    // on its own, so that the kernels always start on a pair.
    const int lone = picture.left & picture.chromaShiftX;
    for (int row = 0; row < picture.height; ++row, out += 4 * picture.width) {
        const PlaneRows rows = RowsOf(picture, row);
        if (lone) {
            ConvertRgbRowScalar(rows.y, rows.cb, rows.cr, 0, 1, out);
        }
        kernels.rgbRow(rows.y + lone, rows.cb + lone, rows.cr + lone, picture.chromaShiftX, picture.width - lone,
                       out + 4 * lone);
    }
}

void ConvertToLuminance(const YCbCrPicture & picture, std::uint8_t * out)
{
    for (int row = 0; row < picture.height; ++row) {
        const PlaneRows rows = RowsOf(picture, row);
        for (int column = 0; column < picture.width; ++column) {
            const int x = column + picture.left;
            // The chroma index is relative to rows.cr, which already starts at the left edge's
            // chroma sample.
            const int cr = rows.cr[(x >> picture.chromaShiftX) - (picture.left >> picture.chromaShiftX)];
            *out++ = ClampByte(((rows.y[column] * 298) >> 8) + ((cr * 409 - 57000) >> 8));
        }
    }
}

const PictureKernels & GetScalarPictureKernels()
{
    return ScalarKernels();
}

const PictureKernels & GetSse2PictureKernels()
{
    return sse2::Kernels();
}

const PictureKernels * GetAvx2PictureKernels()
{
    // A GCC/Clang builtin that tests the running processor, not the build target.
    return __builtin_cpu_supports("avx2") ? &avx2::Kernels() : nullptr;
}

const PictureKernels & GetPictureKernels()
{
    // A function-local static, so the choice is made once on the first call and kept.
    static const PictureKernels & chosen = GetAvx2PictureKernels() ? *GetAvx2PictureKernels() : GetSse2PictureKernels();
    return chosen;
}

} // namespace zyn::impl
