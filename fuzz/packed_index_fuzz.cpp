// Loads arbitrary bytes as a packed-image index, as a packed image asks for its index, and
// resolves every image it lists. An index may be unreadable or its rectangles refused, never
// crash; every listed image must be found again with an atlas path inside the index's folder.
#include "FuzzSupport.h"

#include "engine/graphics/sprites/PackedImageRects.h"
#include "engine/runtime/Exception.h"
#include "engine/tobjects/AtlasDataReader.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::WriteGameDataFile("atl/quads.xml", data, size);
    const zyn::impl::AtlasDataReader reader("atl/quads");
    std::vector<std::string> sources;
    reader.GetAtlasImages(sources);
    for (const std::string & source : sources) {
        std::string atlas;
        std::string rects;
        if (!reader.GetPackedData(source, &atlas, &rects) || atlas.compare(0, 4, "atl/") != 0 || rects.empty()) {
            std::abort();
        }
        try {
            zyn::PackedImageRects parsed(rects);
        } catch (const zyn::Exception &) {
        }
    }
    return 0;
}
