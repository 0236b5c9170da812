// Reads arbitrary bytes as a bitmap font description and, when it reads, lays the characters
// that a font picture can show into font textures of a recording renderer: a description may
// fail or lose characters, each named at a line of its text, never crash or read outside the
// font picture.
#include "engine/graphics/fonts/BitmapFontDescription.h"
#include "engine/graphics/fonts/BitmapFontImpl.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingWindow.h"
#include "engine/runtime/DataMistakes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Whether the mistake begins "fuzz.txt, line N: " with a line of the text.
bool NamesALine(const std::string & mistake, int lines)
{
    const std::string prefix = "fuzz.txt, line ";
    if (mistake.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const int line = std::atoi(mistake.c_str() + prefix.size());
    return line >= 1 && line <= lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const zyn::BitmapFontDescription description(text, "fuzz.txt");
    if (!description.IsRead()) {
        if (description.GetFailLine() < 1 || description.GetFailLine() > lines || description.GetFailure().empty()) {
            std::abort();
        }
        return 0;
    }
    for (const std::string & mistake : description.GetMistakes()) {
        if (!NamesALine(mistake, lines)) {
            std::abort();
        }
    }
    const std::vector<zyn::impl::BitmapChar> & chars = description.GetChars();
    if (description.GetRectLines().size() != chars.size()) {
        std::abort();
    }
    for (const int line : description.GetRectLines()) {
        if (line < 1 || line > lines) {
            std::abort();
        }
    }
    if (chars.size() > 256) {
        return 0;
    }
    static zyn::RefCounterPtr<zyn::impl::RecordingWindow> window =
        new zyn::impl::RecordingWindow(zyn::PointT<int>(640, 480));
    static zyn::RefCounterPtr<zyn::impl::RecordingRenderer> renderer = new zyn::impl::RecordingRenderer(*window);
    const zyn::Image picture(64, 16, zyn::e_PixelType::RGBA8);
    // Every mistake is logged anew, and the set of those logged does not grow run after run.
    zyn::DataMistakes::Forget();
    // The characters that the picture cannot show are left out, so the font is made: an
    // exception escapes as a finding.
    const auto font = zyn::impl::BitmapFontImpl::FromDescription(*renderer, "fuzz", description, picture);
    for (const zyn::impl::BitmapChar & c : font->GetChars()) {
        if (c.imageIndex >= static_cast<int>(font->GetTextures().size())) {
            std::abort();
        }
    }
    return 0;
}
