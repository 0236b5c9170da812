/*
 * Checks SpriteAtlas, which reads named rectangles from TextureAtlas XML, and the atlas loader,
 * which caches each atlas by path. Each entry gives a texture rectangle from x, y, w and h. The
 * optional oX, oY, oW and oH attributes widen that rectangle into an untrimmed one.
 */
#include "engine/graphics/sprites/AtlasResourceLoader.h"
#include "engine/graphics/sprites/SpriteAtlas.h"
#include "engine/resources/ResourceLoader.h"

#include "support/GameDataFolder.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// Entries are read whatever their element name; the non-numeric w of "bad" reads as a width of
// zero.
const char * const c_Atlas = "<TextureAtlas>"
                             "<sprite n=\"c\" x=\"1\" y=\"1\" w=\"1\" h=\"1\"/>"
                             "<sprite n=\"a\" x=\"10\" y=\"20\" w=\"5\" h=\"6\"/>"
                             "<other n=\"trim\" x=\"10\" y=\"20\" w=\"5\" h=\"6\" oX=\"2\" oY=\"3\" oW=\"20\" oH=\"30\"/>"
                             "<sprite n=\"bad\" x=\"4\" y=\"4\" w=\"abc\" h=\"2\"/>"
                             "</TextureAtlas>";

TEST(SpriteAtlasTest, EntriesGiveTheirTextureAndUntrimmedRectangles)
{
    const SpriteAtlas atlas(*test::ParseXml(c_Atlas));
    struct Case {
        const char * name;
        RectT<int> texture;
        RectT<int> untrimmed;
    };
    // For trim: left 10 - 2 = 8, top 20 - 3 = 17, right 8 + 20 = 28, bottom 17 + 30 = 47. Without
    // offsets both rectangles are equal.
    const Case cases[] = {
        {"a", {10, 20, 15, 26}, {10, 20, 15, 26}},
        {"trim", {10, 20, 15, 26}, {8, 17, 28, 47}},
        {"bad", {4, 4, 4, 6}, {4, 4, 4, 6}},
        {"c", {1, 1, 2, 2}, {1, 1, 2, 2}},
    };
    for (const Case & c : cases) {
        RectT<int> texture;
        RectT<int> untrimmed;
        ASSERT_TRUE(atlas.GetSpriteRects(c.name, texture, untrimmed)) << c.name;
        EXPECT_EQ(texture, c.texture) << c.name;
        EXPECT_EQ(untrimmed, c.untrimmed) << c.name;
    }
    // The front entry is "a" and the back is "trim", so entries are ordered by name, not by their
    // order in the file.
    ASSERT_EQ(atlas.GetSprites().size(), 4u);
    EXPECT_EQ(atlas.GetSprites().front().name, "a");
    EXPECT_EQ(atlas.GetSprites().back().name, "trim");
}

TEST(SpriteAtlasTest, MissingNamesLeaveTheRectanglesAlone)
{
    const SpriteAtlas atlas(*test::ParseXml(c_Atlas));
    // Lookup is exact: a different case, a prefix, an extension or an empty name all miss.
    for (const char * name : {"b", "A", "", "trimmed", "zz"}) {
        RectT<int> texture(1, 2, 3, 4);
        RectT<int> untrimmed(5, 6, 7, 8);
        EXPECT_FALSE(atlas.GetSpriteRects(name, texture, untrimmed)) << name;
        EXPECT_EQ(texture, RectT<int>(1, 2, 3, 4));
        EXPECT_EQ(untrimmed, RectT<int>(5, 6, 7, 8));
    }
}

TEST(SpriteAtlasTest, TheLoaderReadsEachAtlasOnceAndRetriesAFailedOne)
{
    test::GameDataFolder data;
    AtlasResourceLoader & loader = ResourceLoader::Instance().Atlas();
    RefCounterPtr<SpriteAtlas> atlas;
    // A missing file throws and leaves the pointer null.
    EXPECT_NE(test::ThrownMessage([&] { loader.GetSpriteAtlas("gfx/hall", atlas); }), "(nothing thrown)");
    EXPECT_FALSE(atlas);

    data.Write("gfx/hall_atlas.xml", c_Atlas);
    loader.GetSpriteAtlas("gfx/hall", atlas);
    ASSERT_TRUE(atlas);
    RefCounterPtr<SpriteAtlas> again;
    data.Write("gfx/hall_atlas.xml", "<TextureAtlas/>");
    loader.GetSpriteAtlas("gfx/hall", again);
    // The rewritten file is not read; the second request returns the cached atlas.
    EXPECT_EQ(again, atlas);

    // After the cache is cleared, the file is read again and the new, empty atlas is returned.
    ResourceLoader::Instance().ClearCache();
    ResourceLoader::Instance().Atlas().GetSpriteAtlas("gfx/hall", again);
    EXPECT_TRUE(again->GetSprites().empty());
}

} // namespace
} // namespace zyn
