#include "support/GreyPicture.h"

#include "support/OutsideTools.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace zyn::test {

namespace {

// Levels further apart than a quarter of the range are unlike: more than rounding or a tinted
// ground makes.
constexpr int c_Quarter = 64;
// Opacities this near 0 or 255 count as clear or opaque.
constexpr int c_Clear = 16;

} // namespace

GreyPicture GreyPicture::Read(const std::string & picture, bool opacity)
{
    std::string pgm;
    GreyPicture read;
    const std::string channel = opacity ? " -alpha extract" : " -alpha off -colorspace gray";
    if (RunCommand("convert " + QuoteForShell(picture) + " +repage" + channel + " -depth 8 pgm:- 2>/dev/null", pgm) !=
        0) {
        return read;
    }
    // "P5", the width, the height and the largest level, each followed by one blank, then the rows.
    std::istringstream header(pgm);
    std::string magic;
    int most = 0;
    if (!(header >> magic >> read.m_Width >> read.m_Height >> most) || magic != "P5" || most != 255) {
        return GreyPicture();
    }
    const auto start = static_cast<std::size_t>(header.tellg()) + 1;
    const auto size = static_cast<std::size_t>(read.m_Width) * static_cast<std::size_t>(read.m_Height);
    if (pgm.size() < start + size) {
        return GreyPicture();
    }
    read.m_Levels = pgm.substr(start, size);
    return read;
}

int GreyPicture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return 0;
    }
    return static_cast<unsigned char>(m_Levels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                                               static_cast<std::size_t>(x)]);
}

int GreyPicture::CountUnlike(int left, int top, const GreyPicture & other, int otherLeft, int otherTop, int w,
                             int h) const
{
    int unlike = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unlike += std::abs(At(left + x, top + y) - other.At(otherLeft + x, otherTop + y)) > c_Quarter ? 1 : 0;
        }
    }
    return unlike;
}

int GreyPicture::CountDifferentShape(int left, int top, const GreyPicture & shape, int shapeLeft, int shapeTop, int w,
                                     int h) const
{
    // The mean levels where the shape is clear and where it is opaque.
    double sums[2] = {0.0, 0.0};
    int counts[2] = {0, 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int opacity = shape.At(shapeLeft + x, shapeTop + y);
            if (opacity < c_Clear || opacity > 255 - c_Clear) {
                const int which = opacity < c_Clear ? 0 : 1;
                sums[which] += At(left + x, top + y);
                ++counts[which];
            }
        }
    }
    const double ground = counts[0] > 0 ? sums[0] / counts[0] : 0.0;
    const double ink = counts[1] > 0 ? sums[1] / counts[1] : 0.0;
    int different = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double level = At(left + x, top + y);
            const bool drawn = counts[1] == 0 ? std::abs(level - ground) > c_Quarter
                                              : std::abs(level - ink) < std::abs(level - ground);
            different += drawn != (shape.At(shapeLeft + x, shapeTop + y) >= 128) ? 1 : 0;
        }
    }
    return different;
}

} // namespace zyn::test
