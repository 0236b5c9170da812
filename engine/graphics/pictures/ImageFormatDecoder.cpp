#include "engine/graphics/pictures/ImageFormatDecoder.h"

namespace zyn::impl {

bool ImageFormatDecoder::IsWithinLimits(unsigned long long width, unsigned long long height)
{
    const auto side = static_cast<unsigned long long>(c_MaxSide);
    // With both sides bounded first, their product cannot overflow.
    return width <= side && height <= side && static_cast<long long>(width * height) <= c_MaxPixels;
}

} // namespace zyn::impl
