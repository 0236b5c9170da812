// Loads arbitrary bytes as an atlas description through the resource loader, as a screen
// asks for an atlas, and looks up every sprite it lists. A description may be refused,
// never crash or overflow; every kept rectangle is a rectangle.
#include "FuzzSupport.h"

#include "engine/graphics/sprites/AtlasResourceLoader.h"
#include "engine/graphics/sprites/SpriteAtlas.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::WriteGameDataFile("atl/fuzz_atlas.xml", data, size);
    try {
        zyn::RefCounterPtr<zyn::SpriteAtlas> atlas;
        zyn::ResourceLoader::Instance().Atlas().GetSpriteAtlas("atl/fuzz", atlas);
        for (const zyn::AtlasSpriteDescriptor & sprite : atlas->GetSprites()) {
            zyn::RectT<int> texture;
            zyn::RectT<int> untrimmed;
            if (!atlas->GetSpriteRects(sprite.name, texture, untrimmed) || texture.left < 0 ||
                texture.right < texture.left || texture.bottom < texture.top ||
                untrimmed.right < untrimmed.left || untrimmed.bottom < untrimmed.top) {
                std::abort();
            }
        }
    } catch (const zyn::Exception &) {
    }
    return 0;
}
