/*
 * Checks Sprite rendering through the recording renderer: frame wrapping, clip strips, mirroring,
 * culling, value terms feeding the rendering params, copies, progress bars, fills and cross-fades.
 * MakeSprite puts the frames side by side in one image. Draw clears the logs and renders one
 * sprite inside a scene, so each test sees only that sprite's draws. The window is 800 x 600.
 */
#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/sprites/ProgressBar.h"
#include "engine/graphics/sprites/Sprite.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using impl::DrawRecord;

class SpriteTest : public ::testing::Test {
protected:
    // A texture of frames side by side, each width x height.
    RefCounterPtr<Sprite> MakeSprite(int width, int height, unsigned frames = 1)
    {
        RefCounterPtr<Image> image = new Image(width * static_cast<int>(frames), height, e_PixelType::RGBA8);
        RefCounterPtr<Sprite> sprite;
        CreateSprite(*setup.renderer, 0, *image, frames, sprite);
        return sprite;
    }

    const std::vector<DrawRecord> & Draw(Sprite & sprite)
    {
        setup.renderer->ClearLogs();
        setup.renderer->BeginScene();
        sprite.Render();
        setup.renderer->EndScene();
        return setup.renderer->GetDrawLog();
    }

    test::RecordingSetup setup{PointT<int>(800, 600)};
};

TEST_F(SpriteTest, FramesWrapIntoTheFrameCount)
{
    RefCounterPtr<Sprite> sprite = MakeSprite(10, 10, 3);
    ASSERT_EQ(sprite->GetFrameCount(), 3u);
    const struct {
        float set;
        float position;
        unsigned index;
    } cases[] = {{4.5f, 1.5f, 1}, {-0.5f, 2.5f, 2}, {2.0f, 2.0f, 2}, {3.0f, 0.0f, 0}};
    for (const auto & c : cases) {
        sprite->SetFrame(c.set);
        EXPECT_FLOAT_EQ(sprite->GetFrame(), c.position) << c.set;
        EXPECT_EQ(sprite->GetFrameIndex(), c.index) << c.set;
        EXPECT_EQ(sprite->GetRenderingParams().texture1Piece, c.index) << c.set;
    }
}

TEST_F(SpriteTest, AClipStripDrawsOnlyThatStrip)
{
    RefCounterPtr<Sprite> sprite = MakeSprite(40, 20);
    sprite->Placement().SetPosition(100, 50, e_ValueTerm::Term0);
    sprite->SetClipRect(RectT<int>(10, 0, 20, 20));
    RectT<float> quad;
    RectT<float> coords;
    sprite->GetTextureRects(quad, coords);
    EXPECT_EQ(quad, RectT<float>(10, 0, 20, 20));
    // Coordinates are the clip divided by the texture size: 10 / 40 = 0.25 and 20 / 40 = 0.5.
    EXPECT_EQ(coords, RectT<float>(0.25f, 0, 0.5f, 1));

    const std::vector<DrawRecord> & draws = Draw(*sprite);
    ASSERT_EQ(draws.size(), 1u);
    // Bottom-left, top-left, top-right, bottom-right.
    const SpriteVertex & bottomLeft = draws[0].VertexAt<SpriteVertex>(0);
    const SpriteVertex & topRight = draws[0].VertexAt<SpriteVertex>(2);
    // The quad moves by the position: x is 100 + 10 = 110, and the bottom y is 50 + 20 = 70.
    EXPECT_FLOAT_EQ(bottomLeft.x, 110);
    EXPECT_FLOAT_EQ(bottomLeft.y, 70);
    EXPECT_FLOAT_EQ(bottomLeft.u, 0.25f);
    EXPECT_FLOAT_EQ(topRight.x, 120);
    EXPECT_FLOAT_EQ(topRight.y, 50);
    EXPECT_FLOAT_EQ(topRight.u, 0.5f);
}

TEST_F(SpriteTest, MirroredSpritesKeepTheirSizeAndAreNeverCulled)
{
    RefCounterPtr<Sprite> sprite = MakeSprite(30, 20);
    sprite->Placement().SetPosition(-500, 0, e_ValueTerm::Term0);
    sprite->SetScaling(-1, 1, e_ValueTerm::Term0);
    const RectT<float> placement = sprite->GetPlacementRect(true);
    // A negative scale gives the placement a negative width, while the scaled rect keeps a
    // positive width.
    EXPECT_FLOAT_EQ(placement.GetWidth(), -30);
    EXPECT_FLOAT_EQ(sprite->GetScaledRect(true).GetWidth(), 30);
    EXPECT_EQ(Draw(*sprite).size(), 1u) << "mirrored far off screen, still drawn";

    sprite->SetScaling(0, 1, e_ValueTerm::Term0);
    EXPECT_FLOAT_EQ(sprite->GetPlacementRect(true).GetWidth(), 0) << "a zero scale collapses the placement";
}

TEST_F(SpriteTest, SpritesOutsideTheWorldAreCulledButStamped)
{
    RefCounterPtr<Sprite> sprite = MakeSprite(30, 20);
    sprite->Placement().SetPosition(800, 100, e_ValueTerm::Term0);
    const ObjectZPosition before = sprite->GetZPosition();
    // x = 800 is the right world edge, so a sprite starting there does not overlap the world.
    EXPECT_TRUE(Draw(*sprite).empty()) << "touching the right edge only";
    // A culled sprite still takes a new draw stamp.
    EXPECT_NE(sprite->GetZPosition(), before);

    sprite->Placement().SetPosition(799, 100, e_ValueTerm::Term0);
    // At 799 one column overlaps, so the sprite is drawn.
    EXPECT_EQ(Draw(*sprite).size(), 1u);
    sprite->Placement().SetPosition(2000, 100, e_ValueTerm::Term0);
    sprite->SetRotationAngle(30, e_ValueTerm::Term1);
    EXPECT_EQ(Draw(*sprite).size(), 1u) << "rotated sprites are always drawn";
}

TEST_F(SpriteTest, ValueTermsReachTheRenderingParams)
{
    RefCounterPtr<Sprite> sprite = MakeSprite(8, 8);
    sprite->SetRotationAngle(0.0005f, e_ValueTerm::Term0);
    // An angle as small as 0.0005 leaves the model view unrotated.
    EXPECT_EQ(sprite->GetRenderingParams().modelView.GetRotationAngle(), 0.0f);
    sprite->SetRotationAngle(10, e_ValueTerm::Term1);
    // Rotation terms add up to 10 + 0.0005, and that sum is applied.
    EXPECT_FLOAT_EQ(sprite->GetRenderingParams().modelView.GetRotationAngle(), 10.0005f);

    sprite->SetColor(Color(10, 20, 30, 200), e_EnvColorMode::Add);
    sprite->SetAlpha(0.5f, e_ValueTerm::Term0);
    // In Add mode only alpha is weighed: 200 x 0.5 = 100.
    EXPECT_EQ(sprite->GetRenderingParams().color, Color(10, 20, 30, 100));
    sprite->SetColor(Color(1, 2, 3, 255), e_EnvColorMode::Multiply);
    // In Multiply mode, 255 x 0.5 = 127.5 becomes 127, and the colour channels are unchanged.
    EXPECT_EQ(sprite->GetRenderingParams().color, Color(1, 2, 3, 127));
    // GetColor returns the colour as set, not the weighed one.
    EXPECT_EQ(sprite->GetColor(), Color(1, 2, 3, 255));
    sprite->SetAlpha(7, e_ValueTerm::Term2);
    // The Term2 value of 7 is clamped to 1, so the combined alpha is 0.5 x 1.
    EXPECT_FLOAT_EQ(sprite->GetAlpha(e_ValueTerm::Combined), 0.5f) << "alpha terms are clamped";

    sprite->SetScaling(2, 3, e_ValueTerm::Term0);
    sprite->SetScaling(0.5f, 1, e_ValueTerm::Term1);
    // Scaling terms multiply: 2 x 0.5 = 1 and 3 x 1 = 3.
    EXPECT_EQ(sprite->GetScaling(e_ValueTerm::Combined), PointT<float>(1, 3));
    EXPECT_EQ(sprite->GetRenderingParams().modelView.GetScaling(), PointT<float>(1, 3));
}

TEST_F(SpriteTest, ACopyTakesTheEffectivePlacementAndAFreshStamp)
{
    RefCounterPtr<Sprite> sprite = MakeSprite(8, 8, 2);
    RectPlacement shared;
    shared.SetPosition(40, 30, e_ValueTerm::Term0);
    sprite->SetExternalPlacement(&shared);
    sprite->SetFrame(1);
    Draw(*sprite);
    // The copy takes the current values of the external placement into its own placement, so later
    // changes to shared do not reach it.
    RefCounterPtr<Sprite> copy = new Sprite(*sprite);
    shared.SetPosition(0, 0, e_ValueTerm::Term0);
    EXPECT_EQ(copy->Placement().GetPosition(false), PointT<float>(40, 30));
    EXPECT_EQ(copy->GetFrameIndex(), 1u);
    // A copy has never been drawn, even though its source has.
    EXPECT_TRUE(copy->GetZPosition().IsNeverDrawn());
    // Copies share the source's texture.
    EXPECT_EQ(&copy->GetTexture(), &sprite->GetTexture());
}

TEST_F(SpriteTest, ACopyKeepsEveryCapability)
{
    RefCounterPtr<Sprite> sprite = MakeSprite(8, 8);
    sprite->SetColor(Color(10, 20, 30, 200), e_EnvColorMode::Add);
    sprite->SetAlpha(0.5f, e_ValueTerm::Term1);
    sprite->SetScaling(2, 3, e_ValueTerm::Term2);
    sprite->SetRotationAngle(15, e_ValueTerm::Term0);
    sprite->SetRotationCenter(0.25f, 0.75f);
    sprite->SetDrawBlendMode(e_BlendOp::Subtract, e_Blend::One, e_Blend::DestColor);
    sprite->SetInterpolation(e_Interpolation::Nearest);

    RefCounterPtr<Sprite> copy = new Sprite(*sprite);
    // The copy keeps the colour, mode, terms, rotation centre, blend mode and interpolation, and
    // its rendering params match them.
    EXPECT_EQ(copy->GetColor(), Color(10, 20, 30, 200));
    EXPECT_EQ(copy->GetColorMode(), e_EnvColorMode::Add);
    EXPECT_EQ(copy->GetRenderingParams().color, Color(10, 20, 30, 100));
    EXPECT_EQ(copy->GetAlpha(e_ValueTerm::Term1), 0.5f);
    EXPECT_EQ(copy->GetScaling(e_ValueTerm::Term2), PointT<float>(2, 3));
    EXPECT_EQ(copy->GetRenderingParams().modelView.GetScaling(), PointT<float>(2, 3));
    EXPECT_EQ(copy->GetRotationAngle(e_ValueTerm::Term0), 15.0f);
    EXPECT_EQ(copy->GetRenderingParams().modelView.GetRotationAngle(), 15.0f);
    EXPECT_EQ(copy->GetRotationCenter(), PointT<float>(0.25f, 0.75f));
    e_BlendOp op = e_BlendOp::None;
    e_Blend source = e_Blend::Zero;
    e_Blend destination = e_Blend::Zero;
    copy->GetDrawBlendMode(&op, &source, &destination);
    EXPECT_EQ(op, e_BlendOp::Subtract);
    EXPECT_EQ(source, e_Blend::One);
    EXPECT_EQ(destination, e_Blend::DestColor);
    EXPECT_EQ(copy->GetInterpolation(), e_Interpolation::Nearest);
}

TEST_F(SpriteTest, ProgressBarsMoveTheClipRectangle)
{
    RefCounterPtr<Sprite> wide = MakeSprite(200, 10);
    MakeProgressBar(e_ProgressBarDirection::RightToLeft, 0.25f, *wide);
    // 0.25 shown from right to left keeps the right 50 of 200.
    EXPECT_EQ(wide->GetClipRect(), RectT<int>(150, 0, 200, 10));
    RefCounterPtr<Sprite> narrow = MakeSprite(30, 40);
    const struct {
        e_ProgressBarDirection direction;
        RectT<int> clip;
    } cases[] = {{e_ProgressBarDirection::LeftToRight, RectT<int>(0, 0, 10, 40)},
                 {e_ProgressBarDirection::RightToLeft, RectT<int>(20, 0, 30, 40)},
                 {e_ProgressBarDirection::TopToBottom, RectT<int>(0, 0, 30, 14)},
                 {e_ProgressBarDirection::BottomToTop, RectT<int>(0, 26, 30, 40)},
                 {static_cast<e_ProgressBarDirection>(9), RectT<int>(0, 0, 30, 40)}};
    for (const auto & c : cases) {
        // With 0.1 and 0.25 the clip covers 0.35 of the side: 30 x 0.35 = 10.5 gives 10 across,
        // and 40 x 0.35 = 14 down. An unknown direction leaves the whole sprite.
        MakeProgressBarEx(c.direction, 0.1f, 0.25f, *narrow);
        EXPECT_EQ(narrow->GetClipRect(), c.clip) << static_cast<int>(c.direction);
    }
    EXPECT_EQ(StringToProgressBarDirection("bottomtop"), e_ProgressBarDirection::BottomToTop);
    EXPECT_EQ(StringToProgressBarDirection("LeftRight"), e_ProgressBarDirection::LeftToRight);
    EXPECT_EQ(StringToProgressBarDirection("RightLeft"), e_ProgressBarDirection::LeftToRight);
}

TEST_F(SpriteTest, ATransparentFillDrawsNothingButIsStamped)
{
    // A fully transparent fill is stamped but sends no draw.
    FillRect fill(*setup.renderer, 20, 10, Color(0, 0, 0, 0));
    setup.renderer->BeginScene();
    fill.Render();
    EXPECT_FALSE(fill.GetZPosition().IsNeverDrawn());
    EXPECT_TRUE(setup.renderer->GetDrawLog().empty());
    fill.SetColor(Color::Red());
    fill.Placement().SetPosition(5, 6, e_ValueTerm::Term0);
    fill.Render();
    ASSERT_EQ(setup.renderer->GetDrawLog().size(), 1u);
    // Six floats into the vertex data is the top-right corner: x = 5 + 20 = 25, y = 6.
    const float * topRight = reinterpret_cast<const float *>(setup.renderer->GetDrawLog()[0].vertices.data()) + 6;
    EXPECT_FLOAT_EQ(topRight[0], 25);
    EXPECT_FLOAT_EQ(topRight[1], 6);
    setup.renderer->EndScene();
}

TEST_F(SpriteTest, CrossFadesCarryTheOtherSpritesFrame)
{
    RefCounterPtr<Sprite> first = MakeSprite(16, 16);
    RefCounterPtr<Sprite> second = MakeSprite(16, 16, 2);
    second->SetFrame(1);
    setup.renderer->BeginScene();
    // Blends first with second's current frame at a factor of 0.25, in one draw.
    first->RenderTwoSpritesBlend(*second, 0.25f);
    setup.renderer->EndScene();
    const std::vector<DrawRecord> & draws = setup.renderer->GetDrawLog();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexFormat, c_CrossFadeVertexFormat);
    EXPECT_EQ(draws[0].texture2, &second->GetTexture());
    // The second texture piece comes from second's frame, 1.
    EXPECT_EQ(draws[0].params.texture2Piece, 1u);
    EXPECT_FLOAT_EQ(draws[0].params.blendFactor, 0.25f);
    EXPECT_FALSE(first->GetRenderingParams().texture2) << "the other texture is released after the draw";
}

} // namespace
} // namespace zyn
