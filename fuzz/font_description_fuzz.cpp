// Reads arbitrary bytes as a bitmap font description and, when it reads, lays its
// characters into font textures of a recording renderer: a description may fail, never
// crash or read outside the font picture.
#include "engine/graphics/fonts/BitmapFontDescription.h"
#include "engine/graphics/fonts/BitmapFontImpl.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingWindow.h"
#include "engine/runtime/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<zyn::impl::BitmapChar> chars;
    long long position = 0;
    std::vector<long long> rectPositions;
    if (!zyn::ParseBitmapFontDescription(text, chars, position, &rectPositions)) {
        if (position < -1 || position > static_cast<long long>(size)) {
            std::abort();
        }
        return 0;
    }
    if (rectPositions.size() != chars.size()) {
        std::abort();
    }
    for (long long at : rectPositions) {
        if (at < 0 || at >= static_cast<long long>(size)) {
            std::abort();
        }
    }
    if (chars.empty() || chars.size() > 256) {
        return 0;
    }
    static zyn::RefCounterPtr<zyn::impl::RecordingWindow> window =
        new zyn::impl::RecordingWindow(zyn::PointT<int>(640, 480));
    static zyn::RefCounterPtr<zyn::impl::RecordingRenderer> renderer = new zyn::impl::RecordingRenderer(*window);
    const zyn::Image picture(64, 16, zyn::e_PixelType::RGBA8);
    try {
        const zyn::impl::BitmapFontImpl font(*renderer, "fuzz", chars, picture);
        for (const zyn::impl::BitmapChar & c : font.GetChars()) {
            if (c.imageIndex >= static_cast<int>(font.GetTextures().size())) {
                std::abort();
            }
        }
    } catch (const zyn::Exception &) {
    }
    return 0;
}
