/*
 * Tests PackedSprite over atlases built in memory. A fixture parses the rectangle text, builds the
 * sprite through a loader that records which atlases were asked for, and counts the quads drawn in
 * one scene from the recording renderer's draw log. The tests cover atlas entries for gaps,
 * clipping of quads and texture coordinates, view culling, clamped and combined colours, the
 * opaque mask read from atlas pixels, and blend source rectangles for cross-fades.
 */
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/sprites/PackedSprite.h"
#include "engine/graphics/textures/TextureTraits.h"

#include "support/RecordingFixture.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

// Atlases of 256 x 256 made in memory; opaque on the left half, transparent on the right.
class MemoryAtlasLoader : public AtlasLoader {
public:
    explicit MemoryAtlasLoader(Renderer & renderer) : m_Renderer(renderer) {}

    void LoadAtlas(int atlasIndex, int traits, RefCounterPtr<Texture> & texture,
                   RefCounterPtr<Image> * image) const override
    {
        // Each request is logged, so tests can check which atlas indices the sprite loads and in
        // what order.
        m_Asked.push_back(atlasIndex);
        RefCounterPtr<Image> picture = test::MakeFilled(256, 256, Color::White());
        for (int y = 0; y < 256; ++y) {
            for (int x = 128; x < 256; ++x) {
                // Byte 3 of each pixel is cleared for columns 128 to 255, making the right half
                // transparent.
                picture->GetPixels(PointT<int>(x, y))[3] = 0;
            }
        }
        // Textures are always created with c_TextureLeaveBlankAreas added to the caller's traits.
        m_Renderer.GetGraphicFactory().CreateTexture(traits | c_TextureLeaveBlankAreas, *picture, 1u, texture);
        // The source image is handed back only when the caller asks for it.
        if (image) {
            *image = picture;
        }
    }

    mutable std::vector<int> m_Asked;

private:
    Renderer & m_Renderer;
};

class PackedSpriteTest : public testing::Test {
protected:
    RefCounterPtr<PackedSprite> Make(const char * rects, int traits = 0, bool keep = false)
    {
        // The fixture holds the parsed rectangles because the sprite is given a reference to them.
        // With keep set, the sprite holds on to the atlas source images (see the first test).
        m_pRects = new PackedImageRects(rects);
        return RefCounterPtr<PackedSprite>(new PackedSprite(*m_Setup.renderer, *m_pRects, m_Loader, traits, keep));
    }

    unsigned DrawnQuads(PackedSprite & sprite)
    {
        m_Setup.renderer->ClearLogs();
        EXPECT_TRUE(m_Setup.renderer->BeginScene());
        sprite.Render();
        m_Setup.renderer->EndScene();
        unsigned quads = 0;
        for (const impl::DrawRecord & record : m_Setup.renderer->GetDrawLog()) {
            // Every quad is four vertices, so the vertex counts of the records divided by 4 give
            // the quads drawn in the scene.
            quads += record.count / 4;
        }
        return quads;
    }

    test::RecordingSetup m_Setup;
    MemoryAtlasLoader m_Loader{*m_Setup.renderer};
    RefCounterPtr<PackedImageRects> m_pRects;
};

// A 300 x 200 picture with its left 150 columns in atlas 1 and its right 150 in atlas 3. Atlas 2
// has no rectangles.
const char * const c_TwoAtlases = "300 200 2 (1 1 (0 0 0 150 0 200 1)) (3 1 (150 0 0 150 0 200 1))";

TEST_F(PackedSpriteTest, EveryAtlasBetweenTheFirstAndTheLastGetsAnEntry)
{
    const RefCounterPtr<PackedSprite> sprite = Make(c_TwoAtlases, 0, true);
    // The empty atlas 2 is loaded too, because entries run without gaps from the first atlas to
    // the last.
    EXPECT_EQ(m_Loader.m_Asked, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(sprite->GetAtlasEntries().size(), 3u);
    EXPECT_TRUE(sprite->GetAtlasEntries()[1].quads.empty());
    EXPECT_EQ(sprite->GetWidth(), 300);
    EXPECT_EQ(DrawnQuads(*sprite), 2u);

    std::vector<RefCounterPtr<Image>> images;
    sprite->GetPackedSource(nullptr, &images);
    // The images are indexed by atlas number. Slot 0 precedes the first atlas and stays null.
    ASSERT_EQ(images.size(), 4u);
    EXPECT_FALSE(images[0]);
    EXPECT_TRUE(images[3]);
    sprite->ReleaseSourceImages();
    std::vector<RefCounterPtr<Image>> none;
    // After release, the vector keeps its four slots but they hold null.
    sprite->GetPackedSource(nullptr, &none);
    EXPECT_EQ(none.size(), 4u);
    EXPECT_FALSE(none[3]);
}

TEST_F(PackedSpriteTest, ClippingCutsQuadsAndTheirTextureAreas)
{
    // The first rectangle starts at picture x 50 and texel 10. Clipping at 100 keeps 50 columns,
    // so u runs from 10/256 to 60/256 of the 256-wide atlas. The 200 rows give a v of 200/256.
    const RefCounterPtr<PackedSprite> sprite = Make("300 200 1 (0 2 (50 0 10 110 0 200 1)(200 0 0 50 0 200 1))");
    sprite->SetClipRect(RectT<int>(0, 0, 100, 200));
    const std::vector<SpriteVertex> & quads = sprite->GetAtlasEntries()[0].quads;
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_EQ(quads[1].x, 50.0f);
    EXPECT_EQ(quads[2].x, 100.0f);
    EXPECT_FLOAT_EQ(quads[1].u, 10.0f / 256.0f);
    EXPECT_FLOAT_EQ(quads[2].u, 60.0f / 256.0f);
    EXPECT_FLOAT_EQ(quads[0].v, 200.0f / 256.0f);
    // The second rectangle lies outside the clip: an empty quad that is not drawn.
    EXPECT_EQ(quads[5].x, 0.0f);
    EXPECT_EQ(quads[6].x, 0.0f);
    // The collapsed second quad keeps its four vertices but is not drawn.
    EXPECT_EQ(DrawnQuads(*sprite), 1u);
}

TEST_F(PackedSpriteTest, QuadsOutsideTheViewAreCulledUnlessTransformed)
{
    const RefCounterPtr<PackedSprite> sprite = Make(c_TwoAtlases);
    // At x 900 one of the two quads lies outside the view and is culled.
    sprite->Placement().SetPosition(900, 0, e_ValueTerm::Term0);
    EXPECT_EQ(DrawnQuads(*sprite), 1u);
    // A non-unit scale makes the sprite transformed, and transformed quads are not culled.
    sprite->SetScaling(1.0f, 1.5f, e_ValueTerm::Term1);
    EXPECT_EQ(DrawnQuads(*sprite), 2u);
    sprite->SetScaling(1.0f, 1.0f, e_ValueTerm::Term1);
    sprite->Placement().SetPosition(2000, 0, e_ValueTerm::Term0);
    EXPECT_EQ(DrawnQuads(*sprite), 0u);
    // A 0.0005 rotation snaps to zero, so the sprite still counts as untransformed and stays
    // culled.
    sprite->SetRotationAngle(0.0005f, e_ValueTerm::Term0);
    EXPECT_EQ(sprite->GetRenderingParams().modelView.GetRotationAngle(), 0.0f);
    EXPECT_EQ(DrawnQuads(*sprite), 0u);
    sprite->SetRotationAngle(10.0f, e_ValueTerm::Term0);
    EXPECT_EQ(DrawnQuads(*sprite), 2u);
}

TEST_F(PackedSpriteTest, CapabilitiesFollowTheSpriteRules)
{
    const RefCounterPtr<PackedSprite> sprite = Make(c_TwoAtlases);
    // Alpha is clamped to the range 0 to 1.
    sprite->SetAlpha(2.0f, e_ValueTerm::Term0);
    EXPECT_EQ(sprite->GetAlpha(e_ValueTerm::Term0), 1.0f);
    sprite->SetAlpha(-1.0f, e_ValueTerm::Term0);
    EXPECT_EQ(sprite->GetAlpha(e_ValueTerm::Term0), 0.0f);
    sprite->SetAlpha(1.0f, e_ValueTerm::Term0);
    sprite->SetAlpha(0.5f, e_ValueTerm::Term2);
    // Alpha 0.5 in term 2 gives 255 * 0.5 = 127.5, stored as 127.
    EXPECT_EQ(sprite->GetRenderingParams().color.a, 127);
    sprite->SetColor(Color(10, 20, 30, 200), e_EnvColorMode::Add);
    // The colour's own alpha of 200 is multiplied by the sprite alpha of 0.5, which gives 100.
    EXPECT_EQ(sprite->GetRenderingParams().color, Color(10, 20, 30, 100));
    EXPECT_EQ(sprite->GetColorMode(), e_EnvColorMode::Add);

    sprite->SetScaling(-1.0f, 1.0f, e_ValueTerm::Term0);
    // A mirrored scale gives the placement rectangle a negative width, while the scaled rectangle
    // reports the absolute 300.
    EXPECT_LT(sprite->GetPlacementRect(true).GetWidth(), 0.0f);
    EXPECT_EQ(sprite->GetScaledRect(true).GetWidth(), 300.0f);

    const PackedSprite copy(*sprite);
    EXPECT_EQ(copy.GetRenderingParams().color, Color(10, 20, 30, 100));
    // The copy keeps the colour and shares the same atlas textures.
    EXPECT_EQ(copy.GetAtlasEntries()[0].texture, sprite->GetAtlasEntries()[0].texture);
}

TEST_F(PackedSpriteTest, TheMaskReadsTheAtlasPixelsUnderEachRectangle)
{
    RefCounterPtr<ImageMask> mask;
    // Without c_TextureWithOpaqueMask the call returns false, but it still supplies a mask, and
    // that mask reports no hits.
    EXPECT_FALSE(Make(c_TwoAtlases)->GetOpaqueMask(mask));
    EXPECT_FALSE(mask->IsMaskPixel(PointT<int>(10, 10)));

    // Atlas pixels: columns below 128 are opaque.
    const RefCounterPtr<PackedSprite> sprite =
        Make("300 200 1 (0 2 (0 0 100 200 0 200 1)(100 0 0 100 0 200 1))", c_TextureWithOpaqueMask);
    ASSERT_TRUE(sprite->GetOpaqueMask(mask));
    // The first rectangle shows atlas columns from 100 on. Picture column 27 reads atlas column
    // 127, which is opaque, while column 28 reads 128, which is transparent. Column 150 falls in
    // the second rectangle, which starts at texel 0. Column 250 lies outside both rectangles.
    EXPECT_TRUE(mask->IsMaskPixel(PointT<int>(27, 5)));
    EXPECT_FALSE(mask->IsMaskPixel(PointT<int>(28, 5)));
    EXPECT_TRUE(mask->IsMaskPixel(PointT<int>(150, 5)));
    EXPECT_FALSE(mask->IsMaskPixel(PointT<int>(250, 5)));
    // A picture with no rectangles still gets a mask.
    EXPECT_TRUE(Make("10 10 0")->GetOpaqueMask(mask));

    // A rectangle that reaches beyond its atlas (a placeholder in the stead of a missing one)
    // is hit where the atlas has no pixel to tell.
    ASSERT_TRUE(Make("300 300 1 (0 1 (0 0 0 300 0 300 1))", c_TextureWithOpaqueMask)->GetOpaqueMask(mask));
    // Column 200 reads transparent atlas pixels, while points past the atlas's 256 pixels in x or
    // y count as hits.
    EXPECT_FALSE(mask->IsMaskPixel(PointT<int>(200, 10)));
    EXPECT_TRUE(mask->IsMaskPixel(PointT<int>(280, 10)));
    EXPECT_TRUE(mask->IsMaskPixel(PointT<int>(200, 280)));
}

TEST_F(PackedSpriteTest, BlendSourcesCrossFadeTwoPackedPictures)
{
    const RefCounterPtr<PackedSprite> first = Make(c_TwoAtlases);
    first->SetClipRect(RectT<int>(0, 0, 200, 200));
    RectT<int> size;
    std::vector<BlendSourceRect> a;
    GetBlendSourceRects(*first, size, a);
    // The size is that of the whole picture, whatever the clip.
    EXPECT_EQ(size, RectT<int>(0, 0, 300, 200));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].rect, RectT<int>(0, 0, 150, 200));
    // The clip cuts the second rectangle to columns 150 to 200, so its right texture coordinate is
    // 50/256 of atlas 3.
    EXPECT_EQ(a[1].rect, RectT<int>(150, 0, 200, 200));
    EXPECT_FLOAT_EQ(a[1].coords.right, 50.0f / 256.0f);
    EXPECT_EQ(a[1].texture, first->GetAtlasEntries()[2].texture);

    std::vector<BlendSourceRect> b;
    GetBlendSourceRects(*Make("300 200 1 (0 1 (0 0 0 200 0 200 1))"), size, b);
    const SpriteBlend blend(*m_Setup.renderer, size, a, b);
    EXPECT_EQ(blend.GetQuadCount(true), 2u);
}

} // namespace
} // namespace zyn
