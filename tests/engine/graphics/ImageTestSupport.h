#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/Exception.h"

#include <functional>
#include <string>

namespace zyn::test {

// The message of the engine exception the call throws, or "(nothing thrown)".
inline std::string MessageOf(const std::function<void()> & thrower)
{
    try {
        thrower();
    } catch (const Exception & e) {
        return e.GetErrorMessage();
    }
    return "(nothing thrown)";
}

// An RGBA8 image whose pixel (x, y) is (x, y, 7, alpha).
inline RefCounterPtr<Image> MakeNumbered(int width, int height, std::uint8_t alpha = 255)
{
    RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBA8));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t * p = image->GetPixels(PointT<int>(x, y));
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
            p[3] = alpha;
        }
    }
    return image;
}

} // namespace zyn::test
