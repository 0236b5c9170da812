/*
 * Tests for the graphic cache, the store that hands out shared textures keyed by picture name,
 * texture traits and frame count or rectangle. The fixture writes four 40x30 bitmaps into a
 * temporary game-data folder, sets the language to EN and builds the cache over a recording
 * renderer, so each test starts from an empty cache. The tests check which requests share one
 * entry, when textures that nobody holds are dropped and empty entries collected, and the
 * placeholder given for missing files. They also check that a language change forgets `{lng}`
 * pictures and that the tile and atlas loaders go through the cache.
 */
#include "engine/graphics/sprites/AtlasLoader.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/sprites/ImageTilesLoaderFromCache.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/TextureMask.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"

#include "support/GameDataFolder.h"
#include "support/RecordingFixture.h"
#include "support/ScopedDataLocation.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

class GraphicCacheTest : public testing::Test {
protected:
    // `m_Cache` is built from `m_Setup`'s renderer, which works only because members are
    // initialised in declaration order and `m_Setup` is declared before `m_Cache`.
    GraphicCacheTest() : m_Cache(*m_Setup.renderer)
    {
        ResourceLoader::Instance().SetLanguageId("EN");
        // The EN and DE copies of `local` let a request for `gfx/{lng}/local` find a file under
        // either language.
        for (const char * name : {"gfx/a.bmp", "gfx/b.bmp", "gfx/EN/local.bmp", "gfx/DE/local.bmp"}) {
            // Every picture is 40x30; the size checks and the `GetUserWidth` of 40 further down
            // depend on this.
            WritePicture(name, 40, 30);
        }
    }

    // Writes a solid-coloured BMP under the data folder; the tests later name the picture without
    // its `.bmp` extension.
    void WritePicture(const std::string & name, int width, int height)
    {
        m_Data.Write(name, test::BmpBytes(*test::MakeFilled(width, height, Color(10, 20, 30, 255))));
    }

    test::GameDataFolder m_Data;
    test::RecordingSetup m_Setup;
    GraphicCache m_Cache;
};

TEST_F(GraphicCacheTest, KeysShareTexturesAcrossCompressionAndMaskButNotOtherTraits)
{
    RefCounterPtr<Texture> plain;
    RefCounterPtr<Texture> masked;
    RefCounterPtr<Texture> compressed;
    RefCounterPtr<Texture> blank;
    m_Cache.CreateTexture(0, "gfx/a", 1u, plain);
    EXPECT_EQ(plain->GetOpaqueMask(), nullptr);
    // The upper-case name still lands on the `gfx/a` entry, so the key comparison ignores case
    // here.
    m_Cache.CreateTexture(c_TextureWithOpaqueMask, "GFX/A", 1u, masked);
    m_Cache.CreateTexture(c_TextureUseCompression, "gfx/a", 1u, compressed);
    // Leaving blank areas changes the texture's layout, so this request gets an entry of its own.
    m_Cache.CreateTexture(c_TextureLeaveBlankAreas, "gfx/a", 1u, blank);
    EXPECT_EQ(masked, plain);
    EXPECT_EQ(compressed, plain);
    EXPECT_NE(blank, plain);
    // The shared texture gained the mask the later request asked for, so hit tests work.
    ASSERT_NE(plain->GetOpaqueMask(), nullptr);
    EXPECT_TRUE(plain->GetOpaqueMask()->IsOpaque(0, PointT<int>(5, 5)));
    EXPECT_NE(plain->GetTraits() & c_TextureWithOpaqueMask, 0);

    RefCounterPtr<Texture> frames;
    RefCounterPtr<Texture> rect;
    RefCounterPtr<Texture> otherRect;
    m_Cache.CreateTexture(0, "gfx/a", 2u, frames);
    m_Cache.CreateTexture(0, "gfx/a", RectT<int>(0, 0, 10, 10), rect);
    // The requested mask does not separate this entry from `rect`; the different rectangle height
    // (12 against 10) does.
    m_Cache.CreateTexture(c_TextureWithOpaqueMask, "gfx/a", RectT<int>(0, 0, 10, 12), otherRect);
    EXPECT_NE(frames, plain);
    EXPECT_NE(rect, plain);
    EXPECT_NE(otherRect, rect);
    // The five entries are plain (shared with masked and compressed), blank, frames (2), rect and
    // otherRect.
    EXPECT_EQ(m_Cache.GetTextureEntryCount(), 5u);
    PointT<int> size;
    ASSERT_TRUE(m_Cache.GetCachedImageSize("gfx/a", size));
    EXPECT_EQ(size, PointT<int>(40, 30));
}

TEST_F(GraphicCacheTest, TexturesNobodyHoldsGoOnTheNextCreation)
{
    RefCounterPtr<Texture> a;
    m_Cache.CreateTexture(0, "gfx/a", 1u, a);
    // Releasing the only holder does not drop the entry at once; it still answers the lookup
    // below.
    a.Reset();
    RefCounterPtr<Texture> found;
    EXPECT_TRUE(m_Cache.GetCachedTexture(0, "gfx/a", 1u, found));
    found.Reset();

    RefCounterPtr<Texture> b;
    // Creating another texture is what drops textures that nobody holds, so the `gfx/a` entry now
    // misses.
    m_Cache.CreateTexture(0, "gfx/b", 1u, b);
    EXPECT_FALSE(m_Cache.GetCachedTexture(0, "gfx/a", 1u, found));
    EXPECT_FALSE(found);
    // The miss left an empty entry, which a collection removes.
    EXPECT_EQ(m_Cache.GetTextureEntryCount(), 2u);
    m_Cache.GarbageCollect();
    EXPECT_EQ(m_Cache.GetTextureEntryCount(), 1u);

    // A texture still used elsewhere stays, however many others come and go.
    RefCounterPtr<Sprite> sprite;
    // The sprite holds the texture, so later creations must not drop it.
    CreateSprite(m_Cache, 0, "gfx/a", 1u, sprite);
    for (int i = 0; i < 3; ++i) {
        RefCounterPtr<Texture> passing;
        // Each `passing` is released at the end of its iteration, so the next creation drops it,
        // unlike the sprite's texture.
        m_Cache.CreateTexture(0, "gfx/b", RectT<int>(0, 0, 5 + i, 5), passing);
    }
    m_Cache.GarbageCollect();
    EXPECT_TRUE(m_Cache.GetCachedTexture(0, "gfx/a", 1u, found));
    // The lookup returns the very texture object that the sprite draws with.
    EXPECT_EQ(found.Get(), &sprite->GetTexture());
}

TEST_F(GraphicCacheTest, MissingPicturesGiveThePlaceholderOrNothing)
{
    RefCounterPtr<Image> image;
    // With the placeholder flag off, a missing file gives no texture and no image, and it leaves
    // no entry or size behind.
    EXPECT_FALSE(m_Cache.CreateTextureEx(0, "gfx/none", &image, 1u, false));
    EXPECT_FALSE(image);
    RefCounterPtr<Texture> found;
    EXPECT_FALSE(m_Cache.GetCachedTexture(0, "gfx/none", 1u, found));
    PointT<int> size;
    EXPECT_FALSE(m_Cache.GetCachedImageSize("gfx/none", size));

    // With the flag on, the placeholder texture and its image are returned and cached under the
    // requested name.
    const RefCounterPtr<Texture> placeholder = m_Cache.CreateTextureEx(0, "gfx/none", &image, 1u, true);
    ASSERT_TRUE(placeholder);
    ASSERT_TRUE(image);
    EXPECT_TRUE(m_Cache.GetCachedTexture(0, "gfx/none", 1u, found));
    EXPECT_EQ(found, placeholder);

    // The placeholder stands for a picture of unknown shape: its mask is opaque throughout, the
    // strokes of its cross and their meeting in the middle included, whether the texture is
    // made with the mask or given it later.
    const RefCounterPtr<Texture> masked = m_Cache.CreateTextureEx(c_TextureWithOpaqueMask, "gfx/nothing", nullptr, 1u,
                                                                  true);
    // The placeholder entry is asked for again with a mask, so the already-made placeholder gains
    // the mask afterwards.
    m_Cache.CreateTexture(c_TextureWithOpaqueMask, "gfx/none", 1u, found);
    for (const Texture * texture : {masked.Get(), placeholder.Get()}) {
        ASSERT_NE(texture->GetOpaqueMask(), nullptr);
        for (const PointT<int> & point :
             {PointT<int>(0, 0), PointT<int>(50, 50), PointT<int>(30, 20), PointT<int>(99, 1)}) {
            EXPECT_TRUE(texture->GetOpaqueMask()->IsOpaque(0, point)) << point.x << ", " << point.y;
        }
    }

    // A texture stored from outside replaces the entry.
    RefCounterPtr<Texture> made;
    // A texture made straight from the placeholder's image by the renderer's factory, outside the
    // cache.
    m_Setup.renderer->GetGraphicFactory().CreateTexture(0, *image, 1u, made);
    m_Cache.CacheTexture(0, "gfx/none", 1u, *made);
    EXPECT_TRUE(m_Cache.GetCachedTexture(0, "gfx/none", 1u, found));
    EXPECT_EQ(found, made);
}

TEST_F(GraphicCacheTest, ALanguageChangeForgetsLocalisedPictures)
{
    // An absolute path outside the data folder that still contains `{lng}`.
    const std::string absolute = m_Data.Path() + "/outside/{lng}/pic.bmp";
    // The path is relative to the data folder, so it writes the EN file that the absolute path
    // resolves to.
    WritePicture("../outside/EN/pic.bmp", 8, 8);
    RefCounterPtr<Texture> local;
    RefCounterPtr<Texture> outside;
    m_Cache.CreateTexture(0, "gfx/{lng}/local", 1u, local);
    m_Cache.CreateTexture(0, absolute, 1u, outside);
    m_Cache.CacheImageSize("gfx/{lng}/sized", PointT<int>(1, 2));
    m_Cache.CacheImageSize("gfx/sized", PointT<int>(3, 4));

    // The change goes through `Locale`, while the fixture set the language through
    // `ResourceLoader`; the cache reacts to this change.
    Locale::Instance().SetLanguageId("DE", true);
    RefCounterPtr<Texture> found;
    EXPECT_FALSE(m_Cache.GetCachedTexture(0, "gfx/{lng}/local", 1u, found));
    // Only names inside the data folder are forgotten; the absolute `{lng}` path keeps its entry.
    EXPECT_TRUE(m_Cache.GetCachedTexture(0, absolute, 1u, found));
    PointT<int> size;
    EXPECT_FALSE(m_Cache.GetCachedImageSize("gfx/{lng}/sized", size));
    EXPECT_TRUE(m_Cache.GetCachedImageSize("gfx/sized", size));
    // The user's texture lives on; the next request loads the new language's picture.
    EXPECT_EQ(local->GetUserWidth(), 40);
    RefCounterPtr<Texture> german;
    m_Cache.CreateTexture(0, "gfx/{lng}/local", 1u, german);
    // The DE request loads afresh, so it yields a texture distinct from the one the user still
    // holds.
    EXPECT_NE(german, local);

    // A copy does not follow the language.
    GraphicCache copy(m_Cache);
    // Switching back to EN clears the original's `{lng}` entries but not the copy's.
    Locale::Instance().SetLanguageId("EN", true);
    EXPECT_TRUE(copy.GetCachedTexture(0, "gfx/{lng}/local", 1u, found));
    EXPECT_FALSE(m_Cache.GetCachedTexture(0, "gfx/{lng}/local", 1u, found));
}

TEST_F(GraphicCacheTest, TilesLoaderTakesAKnownSizeWithoutDecoding)
{
    // The known size stands in for decoding: the file below cannot be read as a bitmap, yet the
    // loader reports 300x200.
    m_Cache.CacheImageSize("gfx/unreadable", PointT<int>(300, 200));
    m_Data.Write("gfx/unreadable.bmp", "not a bitmap");
    ImageTilesLoaderFromCache known(m_Cache, "gfx/unreadable", nullptr);
    EXPECT_EQ(known.GetImageWidth(), 300);
    EXPECT_EQ(known.GetImageHeight(), 200);
    EXPECT_FALSE(known.GetSourceImage());

    // No size is known for `gfx/b` yet, so this loader decodes the file to learn its width.
    ImageTilesLoaderFromCache loader(m_Cache, "gfx/b", nullptr);
    EXPECT_EQ(loader.GetImageWidth(), 40);
    ImageTilesLoaderFromCache cached(m_Cache, "gfx/b", nullptr);
    // The first loader left the size in the cache, so this loader has no source image until a tile
    // needs pixels.
    EXPECT_FALSE(cached.GetSourceImage());
    RefCounterPtr<Sprite> tile;
    cached.CreateTileSprite(RectT<int>(0, 0, 16, 16), 0, tile);
    EXPECT_TRUE(cached.GetSourceImage());
    EXPECT_EQ(tile->GetWidth(), 16);
    RefCounterPtr<Sprite> again;
    ImageTilesLoaderFromCache third(m_Cache, "gfx/b", nullptr);
    third.CreateTileSprite(RectT<int>(0, 0, 16, 16), 0, again);
    // The tile texture is already cached, so the third loader takes it without decoding.
    EXPECT_FALSE(third.GetSourceImage());
    EXPECT_EQ(&again->GetTexture(), &tile->GetTexture());
}

TEST_F(GraphicCacheTest, AtlasLoadersKeepBlankAreasAndFallBackToThePlaceholder)
{
    // A fully transparent 64x32 atlas with one opaque pixel at (40, 10); trimming would shrink its
    // rectangle to that pixel.
    RefCounterPtr<Image> transparent = test::MakeFilled(64, 32, Color(0, 0, 0, 0));
    transparent->GetPixels(PointT<int>(40, 10))[3] = 255;
    // The atlas number 7 is looked for as `atlas007`, a three-digit suffix, as the cache lookup at
    // the end confirms.
    m_Data.Write("gfx/hall/atlas007.bmp", test::BmpBytes(*transparent));
    AtlasLoaderDefaultImpl direct(*m_Setup.renderer, "gfx/hall/atlas");
    AtlasLoaderFromCache cached(m_Cache, "gfx/hall/atlas");
    for (const AtlasLoader * loader : {static_cast<const AtlasLoader *>(&direct), static_cast<const AtlasLoader *>(&cached)}) {
        RefCounterPtr<Texture> texture;
        RefCounterPtr<Image> image;
        loader->LoadAtlas(7, 0, texture, &image);
        // Untrimmed, so that atlas pixel positions stay valid.
        EXPECT_EQ(texture->GetPieceRect(0), RectT<int>(0, 0, 64, 32));
        EXPECT_NE(texture->GetTraits() & c_TextureLeaveBlankAreas, 0);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), 64);
        // No atlas file exists for number 8, so both loaders give the placeholder, whose user
        // width is 100.
        loader->LoadAtlas(8, 0, texture, nullptr);
        EXPECT_EQ(texture->GetUserWidth(), 100);
    }
    RefCounterPtr<Texture> found;
    // The cache-backed loader stored its atlas under the blank-areas trait, not under trait 0.
    EXPECT_TRUE(m_Cache.GetCachedTexture(c_TextureLeaveBlankAreas, "gfx/hall/atlas007", 1u, found));
}

} // namespace
} // namespace zyn
