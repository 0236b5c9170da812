/*
 * Tests TiledSprite, which cuts a picture into tile sprites whose clip rects meet edge to edge. It
 * also tests tile-size rounding, the cap on the tile count, wrapped drawing when scrolling, sizing
 * and clipping, and the opaque mask. Each picture is a plain white image, so the checks rest on
 * geometry and draw records, not on colours. DrawnLefts renders one frame on the recording
 * renderer and reads one x per four-vertex quad. That lets a test count drawn tiles and see where
 * copies land.
 */
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/sprites/TiledSprite.h"
#include "engine/graphics/textures/TextureTraits.h"

#include "support/RecordingFixture.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

class TiledSpriteTest : public testing::Test {
protected:
    // minimum defaults to 64 and traits to 0. Tests pass 1 as the minimum when tiny tile sizes
    // must not be lifted.
    RefCounterPtr<TiledSprite> MakeTiled(int width, int height, int tileSize, int minimum = 64, int traits = 0)
    {
        RefCounterPtr<Image> image = test::MakeFilled(width, height, Color::White());
        return RefCounterPtr<TiledSprite>(
            new TiledSprite(*m_Setup.renderer, *image, traits, minimum, tileSize, false));
    }

    // The left edges of every quad drawn in one frame.
    std::vector<float> DrawnLefts(TiledSprite & sprite)
    {
        m_Setup.renderer->ClearLogs();
        EXPECT_TRUE(m_Setup.renderer->BeginScene());
        sprite.Render();
        m_Setup.renderer->EndScene();
        std::vector<float> lefts;
        for (const impl::DrawRecord & record : m_Setup.renderer->GetDrawLog()) {
            // Each quad is four vertices, and vertex q+1 of a quad gives the x these tests treat
            // as its left edge.
            for (unsigned q = 0; q < record.count; q += 4) {
                lefts.push_back(record.VertexAt<SpriteVertex>(q + 1).x);
            }
        }
        return lefts;
    }

    // The 2048x1024 device sets the largest tile CheckTileSize returns.
    test::RecordingSetup m_Setup{PointT<int>(2048, 1024)};
};

TEST_F(TiledSpriteTest, TileSizesArePowersOfTwoWithinTheDevice)
{
    // Sizes round up to a power of two between 4 and the device's 2048: 100 gives 128, 1 and 3
    // give 4. Zero, negative and too-large sizes all give 2048.
    const std::pair<int, int> cases[] = {{64, 64}, {100, 128}, {0, 2048}, {5000, 2048}, {-3, 2048}, {1, 4}, {3, 4}};
    for (const auto & c : cases) {
        EXPECT_EQ(TiledSprite::CheckTileSize(*m_Setup.renderer, c.first), c.second) << c.first;
    }
    const RefCounterPtr<TiledSprite> sprite = MakeTiled(8, 8, 512);
    // Each pair is a requested size and the result AdjustTileSize gives when starting from 512.
    const std::pair<int, int> adjust[] = {{40, 64}, {100, 64}, {1000, 512}, {512, 512}, {3, 4}};
    for (const auto & c : adjust) {
        int size = 512;
        sprite->AdjustTileSize(size, c.first);
        EXPECT_EQ(size, c.second) << c.first;
    }
}

TEST_F(TiledSpriteTest, TilesCoverThePictureWithoutGapOrOverlap)
{
    const RefCounterPtr<TiledSprite> sprite = MakeTiled(1000, 300, 512);
    const std::vector<RefCounterPtr<Sprite>> & tiles = sprite->GetTiles();
    ASSERT_EQ(tiles.size(), 10u);
    // 1000x300 in 512 tiles gives two rows of five columns. Neighbouring clip rects meet at a
    // shared edge, so the drawn column ranges 0–511, 511–765, 765–891, 891–953 and 953–1000 follow
    // each other with no gap or overlap.
    const int widths[] = {512, 256, 128, 64, 48};
    const int columns[] = {0, 511, 765, 891, 953, 1000};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Sprite & tile = *tiles[i];
        const std::size_t column = i % 5;
        EXPECT_EQ(tile.GetWidth(), widths[column]) << i;
        const float left = tile.Placement().GetPositionTerm(e_ValueTerm::Term0).x;
        const RectT<int> & clip = tile.GetClipRect();
        EXPECT_EQ(static_cast<int>(left) + clip.left, columns[column]) << i;
        EXPECT_EQ(static_cast<int>(left) + clip.right, columns[column + 1]) << i;
        const float top = tile.Placement().GetPositionTerm(e_ValueTerm::Term0).y;
        EXPECT_EQ(static_cast<int>(top) + clip.top, i < 5 ? 0 : 255) << i;
        EXPECT_EQ(static_cast<int>(top) + clip.bottom, i < 5 ? 255 : 300) << i;
    }
    // The lower row's tiles are 46 high and show rows 255 to 300.
    EXPECT_EQ(tiles[0]->GetHeight(), 256);
    EXPECT_EQ(tiles[5]->GetHeight(), 46);
}

TEST_F(TiledSpriteTest, TinyTileSizesStillCoverThePicture)
{
    // With a tile size and minimum of 1, the clip areas must still add up to 10 × 7 = 70 pixels. A
    // zero-width picture makes no tiles.
    const RefCounterPtr<TiledSprite> sprite = MakeTiled(10, 7, 1, 1);
    int covered = 0;
    for (const RefCounterPtr<Sprite> & tile : sprite->GetTiles()) {
        covered += tile->GetClipRect().GetWidth() * tile->GetClipRect().GetHeight();
    }
    EXPECT_EQ(covered, 70);
    EXPECT_TRUE(MakeTiled(0, 5, 64)->GetTiles().empty());
}

// Every tile costs a texture and a draw: a tile size that would cut the picture into more
// than c_MostTiles tiles is doubled until it does not, and the tiles still cover it.
TEST_F(TiledSpriteTest, TheTileCountIsBounded)
{
    // Each case is a picture, a requested tile size and the size actually used. A request of 64 is
    // kept, and the coverage check proves the larger tiles still span every pixel.
    const struct {
        int width;
        int height;
        int tileSize;
        int used;
    } cases[] = {{800, 600, 1, 32}, {800, 600, 4, 32}, {800, 600, 16, 32}, {800, 600, 64, 64},
                 {3000, 10, 4, 8}, {10, 7, 1, 4}};
    for (const auto & c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.tileSize));
        const RefCounterPtr<TiledSprite> sprite = MakeTiled(c.width, c.height, c.tileSize, 1);
        EXPECT_EQ(sprite->GetTileSize(), c.used);
        EXPECT_LE(sprite->GetTiles().size(), TiledSprite::c_MostTiles);
        int covered = 0;
        for (const RefCounterPtr<Sprite> & tile : sprite->GetTiles()) {
            covered += tile->GetClipRect().GetWidth() * tile->GetClipRect().GetHeight();
        }
        EXPECT_EQ(covered, c.width * c.height);
    }
}

TEST_F(TiledSpriteTest, ScrollingRepeatsThePicture)
{
    const RefCounterPtr<TiledSprite> sprite = MakeTiled(1000, 300, 512);
    sprite->Placement().SetMaintainIntegerPosition(false);
    // Two rows of five quads each, at the column starts the coverage test found.
    EXPECT_EQ(DrawnLefts(*sprite), (std::vector<float>{0, 511, 765, 891, 953, 0, 511, 765, 891, 953}));
    sprite->SetContentsScroll(10.5, 0);
    // A scroll of 10.5 shifts every tile left. The picture is drawn again 1000 pixels on, so each
    // row gains a sixth quad at 989.5 that fills the gap on the right.
    EXPECT_EQ(DrawnLefts(*sprite), (std::vector<float>{-10.5f, 989.5f, 500.5f, 754.5f, 880.5f, 942.5f, -10.5f, 989.5f,
                                                       500.5f, 754.5f, 880.5f, 942.5f}));
    sprite->AnimateScroll(-21.0f, 0.0f, 0.5f);
    // After the animation the scroll reads zero, so the frame goes back to the ten unshifted
    // quads.
    EXPECT_EQ(sprite->GetContentsScroll(), PointT<double>(0, 0));
    EXPECT_EQ(DrawnLefts(*sprite).size(), 10u);

    // A sprite sized to nothing has no room for copies.
    sprite->SetContentsScroll(5, 5);
    // With zero width no copy has room, so nothing is drawn even while scrolled.
    sprite->SetSpriteSize(PointT<int>(0, 300));
    EXPECT_TRUE(DrawnLefts(*sprite).empty());
}

TEST_F(TiledSpriteTest, SizeAndClipShowThePartAsked)
{
    const RefCounterPtr<TiledSprite> sprite = MakeTiled(1000, 300, 512);
    // Sizing to 500x150 clips the first 512-wide tile to that size. The next column starts at 511,
    // beyond 500, so its clip is empty, but the tile count stays 10.
    sprite->SetSpriteSize(PointT<int>(500, 150));
    EXPECT_EQ(sprite->GetClipRect(), RectT<int>(0, 0, 500, 150));
    EXPECT_EQ(sprite->GetTiles().size(), 10u);
    EXPECT_EQ(sprite->GetTiles()[0]->GetClipRect(), RectT<int>(0, 0, 500, 150));
    EXPECT_TRUE(sprite->GetTiles()[1]->GetClipRect().IsEmpty());
    EXPECT_EQ(sprite->GetPlacementRect(true), RectT<float>(0, 0, 500, 150));
    sprite->SetAlpha(2.0f, e_ValueTerm::Term0);
    sprite->SetAlpha(0.5f, e_ValueTerm::Term3);
    // Term0 is held to 1, so the combined alpha is 1 × 0.5.
    EXPECT_EQ(sprite->GetAlpha(e_ValueTerm::Term0), 1.0f);
    EXPECT_EQ(sprite->GetAlpha(e_ValueTerm::Combined), 0.5f);
}

TEST_F(TiledSpriteTest, TheMaskIsCompleteOnlyWhenEveryTileHasOne)
{
    RefCounterPtr<ImageMask> mask;
    // Without c_TextureWithOpaqueMask the call returns false, but a mask still comes back, with no
    // pixels set.
    EXPECT_FALSE(MakeTiled(600, 40, 512)->GetOpaqueMask(mask));
    ASSERT_TRUE(mask);
    EXPECT_FALSE(mask->IsMaskPixel(PointT<int>(10, 10)));
    ASSERT_TRUE(MakeTiled(600, 40, 512, 64, c_TextureWithOpaqueMask)->GetOpaqueMask(mask));
    // Pixel 550 lies inside the 600-wide picture and is set; pixel 600 lies past its edge and is
    // not.
    EXPECT_TRUE(mask->IsMaskPixel(PointT<int>(550, 10)));
    EXPECT_FALSE(mask->IsMaskPixel(PointT<int>(600, 10)));

    RectT<int> rect;
    std::vector<BlendSourceRect> rects;
    GetBlendSourceRects(*MakeTiled(600, 40, 512), rect, rects);
    EXPECT_EQ(rect, RectT<int>(0, 0, 600, 40));
    ASSERT_EQ(rects.size(), 3u);
    // A 600x40 picture in 512 tiles gives three source rects whose edges meet at 511 and 573, so
    // together they cover 0 to 600.
    EXPECT_EQ(rects[1].rect, RectT<int>(511, 0, 573, 40));
    EXPECT_EQ(rects[2].rect, RectT<int>(573, 0, 600, 40));
}

} // namespace
} // namespace zyn
