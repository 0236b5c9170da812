/*
 * Checks the conversion of YCbCr pictures to four-byte RGBX pixels. The scalar row converter is
 * checked against fixed colours, then each SIMD kernel set found on the processor is checked
 * against the scalar kernels byte for byte. Planes builds three padded planes and hands out a
 * YCbCrPicture over them. ToRgb converts into a buffer ending in a guard word, and
 * ExpectSameAsScalar compares the whole buffers and reports the first differing byte. Tests set
 * the picture's left, top, width and height to place odd-sized pictures inside the coded frame.
 */
#include "engine/video/PictureConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zyn::impl;

// The SIMD kernels present on this processor.
std::vector<const PictureKernels *> SimdKernels()
{
    // SSE2 is always included; AVX2 is added only when its getter returns non-null.
    std::vector<const PictureKernels *> kernels{&GetSse2PictureKernels()};
    if (GetAvx2PictureKernels()) {
        kernels.push_back(GetAvx2PictureKernels());
    }
    return kernels;
}

// Three planes laid out as a decoder gives them: rows longer than the picture, which sits
// at an offset inside the coded frame.
struct Planes {
    // width and height start as the whole coded frame. Tests that want an offset picture narrow
    // them afterwards.
    Planes(int codedWidth, int codedHeight, int shiftX, int shiftY)
    {
        // Chroma sizes round up: ((20 - 1) >> 1) + 1 = 10 and ((63 - 1) >> 1) + 1 = 32. A shift of
        // 0 keeps the full width.
        const int chromaWidth = ((codedWidth - 1) >> shiftX) + 1;
        const int chromaHeight = ((codedHeight - 1) >> shiftY) + 1;
        const int widths[3] = {codedWidth, chromaWidth, chromaWidth};
        const int heights[3] = {codedHeight, chromaHeight, chromaHeight};
        for (int plane = 0; plane < 3; ++plane) {
            // Each stride is five bytes longer than its row, so a kernel that steps by width
            // instead of stride reads the wrong samples.
            strides[plane] = widths[plane] + 5;
            bytes[plane].assign(static_cast<std::size_t>(strides[plane]) * heights[plane], 0);
        }
        picture.chromaShiftX = shiftX;
        picture.chromaShiftY = shiftY;
        picture.width = codedWidth;
        picture.height = codedHeight;
    }

    // Plane pointers are refreshed on every call from the vectors' current buffers, so the picture
    // always points at bytes as they are now.
    const YCbCrPicture & Picture()
    {
        for (int plane = 0; plane < 3; ++plane) {
            picture.planes[plane] = {bytes[plane].data(), strides[plane]};
        }
        return picture;
    }

    // Indexes by stride, with no bounds check.
    std::uint8_t & At(int plane, int x, int y) { return bytes[plane][static_cast<std::size_t>(y) * strides[plane] + x]; }

    std::vector<std::uint8_t> bytes[3];
    int strides[3] = {};
    YCbCrPicture picture;
};

std::vector<std::uint8_t> ToRgb(const YCbCrPicture & picture, const PictureKernels & kernels)
{
    // A guard word past the picture catches a kernel writing beyond its row.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(picture.width) * picture.height * 4 + 4, 0xA5);
    // Both scalar and SIMD outputs start with the same 0xA5 fill, so comparing whole buffers
    // includes the guard and the bytes beyond the last row.
    ConvertToRgb(picture, kernels, out.data());
    return out;
}

void ExpectSameAsScalar(const YCbCrPicture & picture, const std::string & what)
{
    const std::vector<std::uint8_t> expected = ToRgb(picture, GetScalarPictureKernels());
    for (const PictureKernels * kernels : SimdKernels()) {
        const std::vector<std::uint8_t> got = ToRgb(picture, *kernels);
        const auto differ = std::mismatch(got.begin(), got.end(), expected.begin());
        if (differ.first != got.end()) {
            const auto byte = differ.first - got.begin();
            // FAIL returns only from this function, so callers check HasFatalFailure to stop.
            FAIL() << kernels->name << ", " << what << ": byte " << byte << " (pixel " << byte / 4 << ") is "
                   << static_cast<int>(*differ.first) << ", not " << static_cast<int>(*differ.second);
        }
    }
}

TEST(PictureConversionTest, ScalarGivesTheStudioRangeColours)
{
    struct Case {
        int y, cb, cr;
        int r, g, b;
    };
    // The cases are greys at neutral chroma, saturated colours, and all-0 and all-255 inputs
    // outside the studio range that must clamp.
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0},      {126, 128, 128, 128, 128, 128}, {235, 128, 128, 254, 254, 254},
        {81, 90, 240, 254, 0, 0},     {145, 54, 34, 0, 255, 0},       {41, 240, 110, 0, 0, 255},
        {0, 0, 0, 0, 135, 0},         {255, 255, 255, 255, 125, 255},
    };
    for (const Case & c : cases) {
        const std::uint8_t y = static_cast<std::uint8_t>(c.y);
        const std::uint8_t cb = static_cast<std::uint8_t>(c.cb);
        const std::uint8_t cr = static_cast<std::uint8_t>(c.cr);
        std::uint8_t out[4] = {};
        // Converts one pixel through the scalar row function.
        ConvertRgbRowScalar(&y, &cb, &cr, 0, 1, out);
        EXPECT_EQ((std::vector<int>{out[0], out[1], out[2], out[3]}), (std::vector<int>{c.r, c.g, c.b, 255}))
            << c.y << " " << c.cb << " " << c.cr;
    }
}

// Every combination of the three samples, 4:4:4 so that each pixel has its own: the SIMD
// sums, shifts and clamps equal the tables' for all inputs.
TEST(PictureConversionTest, KernelsMatchScalarForEverySampleTriple)
{
    // In this 256x256 4:4:4 picture, the column gives Y and the row gives Cr, and the loop below
    // fills Cb for the whole picture. The 256 pictures therefore cover all 16777216 triples.
    Planes planes(256, 256, 0, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            planes.At(0, x, y) = static_cast<std::uint8_t>(x);
            planes.At(2, x, y) = static_cast<std::uint8_t>(y);
        }
    }
    for (int cb = 0; cb < 256; ++cb) {
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                planes.At(1, x, y) = static_cast<std::uint8_t>(cb);
            }
        }
        ExpectSameAsScalar(planes.Picture(), "Cb " + std::to_string(cb));
        // Stops at the first Cb value that mismatches, so one fault does not produce thousands of
        // reports.
        if (HasFatalFailure()) {
            return;
        }
    }
}

// Random and extreme pictures of odd sizes and offsets in each chroma layout: the kernels'
// chroma sharing, whole groups and leftover pixels against the scalar path.
TEST(PictureConversionTest, KernelsMatchScalarForEveryLayoutAndSize)
{
    struct Layout {
        const char * name;
        int shiftX, shiftY;
    };
    const Layout layouts[] = {{"4:2:0", 1, 1}, {"4:2:2", 1, 0}, {"4:4:4", 0, 0}};
    struct Size {
        int width, height, left, top;
    };
    // Widths run from 1 up past 640, including odd ones, with offsets on both axes.
    const Size sizes[] = {{1, 1, 0, 0},  {1, 3, 1, 1},  {2, 2, 1, 0},   {7, 3, 0, 1},   {8, 2, 0, 0},
                          {15, 5, 1, 1}, {16, 4, 2, 0}, {17, 9, 3, 3},  {31, 2, 0, 0},  {33, 7, 1, 2},
                          {47, 3, 5, 1}, {64, 4, 0, 0}, {65, 5, 1, 1},  {319, 3, 1, 0}, {640, 2, 0, 0}};
    // Values at and around the ends of the byte range, the studio-range bounds and the chroma
    // midpoint.
    const std::uint8_t extremes[] = {0, 1, 15, 16, 17, 127, 128, 129, 235, 236, 239, 240, 254, 255};
    // A fixed seed keeps the pictures the same on every run.
    std::mt19937 random(76);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> extreme(0, static_cast<int>(sizeof(extremes)) - 1);
    for (const Layout & layout : layouts) {
        for (const Size & size : sizes) {
            for (const bool useExtremes : {false, true}) {
                // The coded frame adds 3 columns and 2 rows past the picture, so the picture has
                // real samples on every side.
                Planes planes(size.left + size.width + 3, size.top + size.height + 2, layout.shiftX, layout.shiftY);
                for (auto & plane : planes.bytes) {
                    for (std::uint8_t & sample : plane) {
                        sample = useExtremes ? extremes[extreme(random)] : static_cast<std::uint8_t>(byte(random));
                    }
                }
                planes.picture.left = size.left;
                planes.picture.top = size.top;
                planes.picture.width = size.width;
                planes.picture.height = size.height;
                ExpectSameAsScalar(planes.Picture(), std::string(layout.name) + " " + std::to_string(size.width) +
                                                         "x" + std::to_string(size.height) + "+" +
                                                         std::to_string(size.left) + "+" + std::to_string(size.top) +
                                                         (useExtremes ? " extremes" : " random"));
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

// A picture starting on the second sample of a chroma pair takes that pair's chroma for its
// first pixel and the next pair's for the two after it.
TEST(PictureConversionTest, OddLeftEdgeReadsTheRightChroma)
{
    // A 20x2 picture at 4:2:0 has 10x1 chroma, and its one chroma row serves both luma rows.
    Planes planes(20, 2, 1, 1);
    for (int x = 0; x < 20; ++x) {
        planes.At(0, x, 0) = 126;
        planes.At(0, x, 1) = 126;
    }
    for (int x = 0; x < 10; ++x) {
        planes.At(1, x, 0) = 128;
        // Cr is 60 on even chroma columns and 200 on odd ones; Cb stays neutral.
        planes.At(2, x, 0) = static_cast<std::uint8_t>(x % 2 ? 200 : 60);
    }
    planes.picture.left = 1;
    planes.picture.width = 18;
    // Only the scalar and SSE2 kernels are checked here.
    for (const PictureKernels * kernels : {&GetScalarPictureKernels(), &GetSse2PictureKernels()}) {
        const std::vector<std::uint8_t> out = ToRgb(planes.Picture(), *kernels);
        // Pixel 0 is luma column 1 (chroma 0, Cr 60); pixels 1 and 2 are columns 2 and 3
        // (chroma 1, Cr 200).
        EXPECT_LT(out[0], 100) << kernels->name;
        EXPECT_GT(out[4], 200) << kernels->name;
        EXPECT_GT(out[8], 200) << kernels->name;
        // Pixel 3 is luma column 4, which reads chroma 2 and so Cr 60 again, giving a low red.
        EXPECT_LT(out[12], 100) << kernels->name;
    }
}

} // namespace
