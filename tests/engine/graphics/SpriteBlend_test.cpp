/*
 * Checks SpriteBlend, which cross-fades between two sets of source rectangles placed over one
 * area. Parts covered by both sets become quads that draw both textures. Parts covered by only one
 * set become single-texture quads. Render draws every quad with weights taken from the blend
 * factor and the alpha.
 */
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/sprites/SpriteBlend.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

class SpriteBlendTest : public ::testing::Test {
protected:
    // Wraps a new texture of the rectangle's size and uses the whole texture for its coordinates.
    BlendSourceRect Source(const RectT<int> & rect)
    {
        BlendSourceRect source;
        source.rect = rect;
        source.coords = RectT<float>(0, 0, 1, 1);
        setup.renderer->GetGraphicFactory().CreateTexture(0, rect.GetSize(), e_PixelType::RGBA8, source.texture);
        return source;
    }

    test::RecordingSetup setup;
};

TEST_F(SpriteBlendTest, OverlapsBecomeTwoTextureQuadsAndTheRestOneTextureQuads)
{
    const struct {
        const char * name;
        RectT<int> first;
        RectT<int> second;
        unsigned two;
        unsigned one;
    } cases[] = {
        {"identical", RectT<int>(0, 0, 10, 10), RectT<int>(0, 0, 10, 10), 1, 0},
        {"disjoint", RectT<int>(0, 0, 10, 10), RectT<int>(20, 0, 30, 10), 0, 2},
        {"touching", RectT<int>(0, 0, 10, 10), RectT<int>(10, 0, 20, 10), 0, 2},
        {"shifted", RectT<int>(0, 0, 10, 10), RectT<int>(5, 0, 15, 10), 1, 2},
        {"inside", RectT<int>(0, 0, 30, 30), RectT<int>(10, 10, 20, 20), 1, 4},
    };
    // For shifted, 5..10 overlap, leaving 0..5 and 10..15 as single parts. For inside, the inner
    // square is the overlap and the frame around it splits into 4 parts. Edges that only touch
    // make no overlap.
    for (const auto & c : cases) {
        SpriteBlend blend(*setup.renderer, RectT<int>(0, 0, 30, 30), {Source(c.first)}, {Source(c.second)});
        EXPECT_EQ(blend.GetQuadCount(true), c.two) << c.name;
        EXPECT_EQ(blend.GetQuadCount(false), c.one) << c.name;
    }
}

TEST_F(SpriteBlendTest, PartsKeepTheirShareOfTheTextureAndWeighTheirImage)
{
    SpriteBlend blend(*setup.renderer, RectT<int>(0, 0, 20, 10), {Source(RectT<int>(0, 0, 10, 10))},
                      {Source(RectT<int>(5, 0, 15, 10))});
    blend.Placement().SetPosition(100, 200, e_ValueTerm::Term0);
    blend.SetBlendFactor(0.25f);
    blend.SetAlpha(0.5f, e_ValueTerm::Term0);
    setup.renderer->BeginScene();
    blend.Render();
    setup.renderer->EndScene();
    const std::vector<impl::DrawRecord> & draws = setup.renderer->GetDrawLog();
    // One overlap quad plus one single-texture quad for each image.
    ASSERT_EQ(draws.size(), 3u);
    int twoTextureDraws = 0;
    for (const impl::DrawRecord & draw : draws) {
        EXPECT_EQ(draw.params.srcBlend, e_Blend::One);
        if (draw.vertexFormat == c_CrossFadeVertexFormat) {
            ++twoTextureDraws;
            const CrossFadeVertex & topLeft = draw.VertexAt<CrossFadeVertex>(0);
            // The overlap starts at x = 5, shifted by the position 100.
            EXPECT_FLOAT_EQ(topLeft.x, 105);
            EXPECT_FLOAT_EQ(topLeft.y, 200);
            EXPECT_FLOAT_EQ(topLeft.u1, 0.5f) << "the second half of the first image";
            EXPECT_FLOAT_EQ(topLeft.u2, 0.0f) << "the first half of the second image";
            // Alpha 0.5 of 255 is 127, and the colour is premultiplied by it.
            EXPECT_EQ(draw.params.color, Color(127, 127, 127, 127));
            continue;
        }
        const SpriteVertex & topLeft = draw.VertexAt<SpriteVertex>(0);
        // Single parts left of x = 105 belong to the first image.
        const bool ofFirst = topLeft.x < 105;
        // Premultiplied white of alpha 0.5, weighed 0.75 for the first image, 0.25 for the second.
        const std::uint8_t channel = ofFirst ? 95 : 31;
        EXPECT_EQ(draw.params.color, Color(channel, channel, channel, channel)) << topLeft.x;
        EXPECT_FLOAT_EQ(topLeft.u, ofFirst ? 0.0f : 0.5f);
    }
    EXPECT_EQ(twoTextureDraws, 1);
}

} // namespace
} // namespace zyn
