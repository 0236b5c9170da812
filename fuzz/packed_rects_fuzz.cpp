// Reads arbitrary text as a packed-rectangle list. A text that reads must write a text that
// reads back to the same rectangles and writes the same text again.
#include "engine/graphics/sprites/PackedImageRects.h"
#include "engine/runtime/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    zyn::RefCounterPtr<zyn::PackedImageRects> rects;
    try {
        rects = new zyn::PackedImageRects(text);
    } catch (const zyn::Exception &) {
        return 0;
    }
    std::string written;
    rects->GetRectsString(written);
    const zyn::PackedImageRects again(written);
    std::string rewritten;
    again.GetRectsString(rewritten);
    if (rewritten != written || again.GetImageWidth() != rects->GetImageWidth()) {
        std::abort();
    }
    unsigned first = 0;
    unsigned last = 0;
    if (rects->GetAtlases(first, last)) {
        for (unsigned i = first; i <= last; ++i) {
            if (i < again.GetAtlasCount() && !(again.GetRects(i) == rects->GetRects(i))) {
                std::abort();
            }
        }
    }
    return 0;
}
