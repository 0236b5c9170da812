/*
 * Tests the vertex batcher over a recording renderer. Quads from repeated calls are merged into
 * one draw until a state change, a vertex-format switch, a renderer event or the 4096-vertex
 * buffer limit forces a flush. Flushes keep the order of the calls. Scaling is folded into
 * vertices, while rotation is left to the device. Also tested are the device's colour order,
 * failed locks, the sharing of one batcher per format key, vertex layout sizes and offsets, quad
 * index order and ModelView snapping.
 */
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/recording/RecordingPrimitiveRenderer.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveBatcher.h"
#include "engine/graphics/renderer/SharedBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

using impl::DrawRecord;
using impl::RecordingPrimitiveRenderer;

// Quads of the given format, each the same square at (x, y), colour opaque white.
template <class Vertex>
std::vector<Vertex> MakeQuads(unsigned quadCount, float x = 0, float y = 0, float size = 10)
{
    // Vertices go top-left, top-right, bottom-right, bottom-left for each quad.
    std::vector<Vertex> vertices(quadCount * 4);
    const float xs[4] = {x, x + size, x + size, x};
    const float ys[4] = {y, y, y + size, y + size};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex v{};
        v.x = xs[i % 4];
        v.y = ys[i % 4];
        // Only formats larger than SpriteVertex have a colour field to fill.
        if constexpr (sizeof(Vertex) > sizeof(SpriteVertex)) {
            v.color[0] = 10;
            v.color[1] = 20;
            v.color[2] = 30;
            v.color[3] = 255;
        }
        vertices[i] = v;
    }
    return vertices;
}

class PrimitiveBatcherTest : public ::testing::Test {
protected:
    PrimitiveBatcherTest()
    {
        renderer->GetGraphicFactory().CreateTexture(0, PointT<int>(64, 64), e_PixelType::RGBA8, textureA);
        renderer->GetGraphicFactory().CreateTexture(0, PointT<int>(64, 64), e_PixelType::RGBA8, textureB);
        // Every test starts inside a scene; EndScene closes it and returns the draw log.
        renderer->BeginScene();
    }

    RenderingParams Params(Texture * texture) const
    {
        RenderingParams params;
        params.texture1 = texture;
        return params;
    }

    const std::vector<DrawRecord> & EndScene()
    {
        renderer->EndScene();
        return renderer->GetDrawLog();
    }

    test::RecordingSetup setup;
    // An alias, so that tests can write renderer rather than setup.renderer.
    RefCounterPtr<impl::RecordingRenderer> & renderer = setup.renderer;
    RefCounterPtr<Texture> textureA;
    RefCounterPtr<Texture> textureB;
};

TEST_F(PrimitiveBatcherTest, SplitsALongRunAtTheBufferCapacity)
{
    SharedBatcher batcher(*renderer, c_SpriteVertexFormat);
    auto vertices = MakeQuads<SpriteVertex>(1250);
    // 5000 vertices exceed the 4096-vertex buffer. The first draw takes 4096, and the other 904
    // start again at offset 0.
    batcher->RenderQuads(vertices.data(), 0, 5000, Params(textureA.Get()));
    const auto & draws = EndScene();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].first, 0u);
    EXPECT_EQ(draws[0].count, 4096u);
    EXPECT_EQ(draws[1].first, 0u);
    EXPECT_EQ(draws[1].count, 904u);
    EXPECT_EQ(renderer->GetProfiler().GetDIPCount(), 2);
}

TEST_F(PrimitiveBatcherTest, TwoTextureDrawsAreSplitAtTheCapacityToo)
{
    SharedBatcher batcher(*renderer, c_CrossFadeVertexFormat);
    auto vertices = MakeQuads<CrossFadeVertex>(1250);
    RenderingParams params = Params(textureA.Get());
    params.texture2 = textureB;
    batcher->RenderQuads(vertices.data(), 0, 5000, params);
    const auto & draws = EndScene();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].count, 4096u);
    EXPECT_EQ(draws[1].count, 904u);
    const auto & device = static_cast<RecordingPrimitiveRenderer &>(batcher->GetPrimitiveRenderer());
    // Splitting must not make the device refuse a buffer lock.
    EXPECT_EQ(device.GetRejectedLockCount(), 0);
}

TEST_F(PrimitiveBatcherTest, ScalingBatchesRotationDoesNot)
{
    struct Case {
        const char * label;
        float angle;
        std::size_t draws;
    };
    // A 0.0005 rotation snaps to zero and still batches, while a rotation of 10 forces a separate
    // draw.
    for (const Case & c : {Case{"no rotation", 0, 1}, Case{"tiny rotation", 0.0005f, 1}, Case{"rotated", 10, 2}}) {
        renderer->ClearLogs();
        renderer->BeginScene();
        SharedBatcher batcher(*renderer, c_SpriteVertexFormat);
        auto first = MakeQuads<SpriteVertex>(1, 0, 0);
        batcher->RenderQuads(first.data(), 0, 4, Params(textureA.Get()));
        auto second = MakeQuads<SpriteVertex>(1, 100, 100);
        RenderingParams scaled = Params(textureA.Get());
        scaled.modelView.SetScaling(PointT<float>(2, 2));
        scaled.modelView.SetScalingPosition(PointT<float>(105, 105));
        scaled.modelView.SetRotationAngle(c.angle);
        batcher->RenderQuads(second.data(), 0, 4, scaled);
        const auto & draws = EndScene();
        ASSERT_EQ(draws.size(), c.draws) << c.label;
        if (c.draws == 1) {
            // Scaling is folded into the vertices about the scaling position.
            EXPECT_EQ(draws[0].VertexAt<SpriteVertex>(4).x, 100 - 5.0f) << c.label;
            EXPECT_EQ(draws[0].VertexAt<SpriteVertex>(6).y, 110 + 5.0f) << c.label;
        } else {
            // Unbatched draws leave the transform to the device.
            EXPECT_EQ(draws[1].VertexAt<SpriteVertex>(0).x, 100.0f) << c.label;
            EXPECT_EQ(draws[1].params.modelView.GetRotationAngle(), 10.0f) << c.label;
        }
    }
}

TEST_F(PrimitiveBatcherTest, AChangeOfStateFlushesInOrder)
{
    SharedBatcher batcher(*renderer, c_SpriteVertexFormat);
    auto quads = MakeQuads<SpriteVertex>(4);
    RenderingParams crossFade = Params(textureA.Get());
    crossFade.texture2 = textureB;
    RenderingParams tinted = Params(textureA.Get());
    tinted.color = Color(255, 255, 255, 128);
    batcher->RenderQuads(quads.data(), 0, 4, Params(textureA.Get()));
    // Adding texture2 or changing the colour each flushes the batch. The return to plain texture A
    // after the cross-fade does not join the first draw.
    batcher->RenderQuads(quads.data(), 4, 4, crossFade);
    batcher->RenderQuads(quads.data(), 8, 4, Params(textureA.Get()));
    batcher->RenderQuads(quads.data(), 12, 4, tinted);
    const auto & draws = EndScene();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].texture2, nullptr);
    EXPECT_EQ(draws[1].texture2, textureB.Get());
    EXPECT_EQ(draws[1].texture1, textureA.Get());
    EXPECT_EQ(draws[2].texture2, nullptr);
    EXPECT_EQ(draws[3].params.color.a, 128);
    for (const DrawRecord & draw : draws) {
        EXPECT_EQ(draw.count, 4u);
    }
}

TEST_F(PrimitiveBatcherTest, KeepsVisualOrderAcrossVertexFormats)
{
    SharedBatcher sprites(*renderer, c_SpriteVertexFormat);
    SharedBatcher particles(*renderer, c_ParticleVertexFormat);
    auto spriteQuads = MakeQuads<SpriteVertex>(3);
    auto particleQuads = MakeQuads<ParticleVertex>(2);
    sprites->RenderQuads(spriteQuads.data(), 0, 4, Params(textureA.Get()));
    // Switching format flushes the other batcher first, so the draws keep call order. The two
    // particle calls merge into one draw of 8 vertices.
    particles->RenderQuads(particleQuads.data(), 0, 4, Params(textureB.Get()));
    particles->RenderQuads(particleQuads.data(), 4, 4, Params(textureB.Get()));
    sprites->RenderQuads(spriteQuads.data(), 4, 8, Params(textureA.Get()));
    const auto & draws = EndScene();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].vertexFormat, c_SpriteVertexFormat);
    EXPECT_EQ(draws[1].vertexFormat, c_ParticleVertexFormat);
    EXPECT_EQ(draws[1].count, 8u);
    EXPECT_EQ(draws[2].vertexFormat, c_SpriteVertexFormat);
    EXPECT_EQ(draws[2].count, 8u);
}

TEST_F(PrimitiveBatcherTest, TransparentDrawsAreSkippedWithoutBreakingTheBatch)
{
    SharedBatcher batcher(*renderer, c_SpriteVertexFormat);
    auto quads = MakeQuads<SpriteVertex>(3);
    RenderingParams invisible = Params(textureB.Get());
    invisible.color = Color(255, 255, 255, 0);
    batcher->RenderQuads(quads.data(), 0, 4, Params(textureA.Get()));
    // A draw with zero alpha is dropped without a flush, even though it names another texture. The
    // first and third calls therefore merge into one draw of 8.
    batcher->RenderQuads(quads.data(), 4, 4, invisible);
    batcher->RenderQuads(quads.data(), 8, 4, Params(textureA.Get()));
    const auto & draws = EndScene();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 8u);
}

TEST_F(PrimitiveBatcherTest, RendererEventsFlushThePendingBatch)
{
    SharedBatcher batcher(*renderer, c_SpriteVertexFormat);
    auto quads = MakeQuads<SpriteVertex>(3);
    batcher->RenderQuads(quads.data(), 0, 4, Params(textureA.Get()));
    // A change of global alpha and a change of view shift each flush the pending batch.
    renderer->SetGlobalAlpha(0.5f);
    batcher->RenderQuads(quads.data(), 4, 4, Params(textureA.Get()));
    renderer->GetWorldProjection().GetWorldView().SetViewShift(PointT<float>(5, 0));
    batcher->RenderQuads(quads.data(), 8, 4, Params(textureA.Get()));
    const auto & draws = EndScene();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].globalAlpha, 1.0f);
    EXPECT_EQ(draws[1].globalAlpha, 0.5f);
    // The buffer is appended to within the frame and started over after it.
    EXPECT_EQ(draws[2].first, 8u);
    renderer->BeginScene();
    batcher->RenderQuads(quads.data(), 0, 4, Params(textureA.Get()));
    EXPECT_TRUE(static_cast<RecordingPrimitiveRenderer &>(batcher->GetPrimitiveRenderer()).WasLastLockDiscarding());
}

TEST_F(PrimitiveBatcherTest, DeviceColourOrderAndFailedLocks)
{
    SharedBatcher batcher(*renderer, c_ParticleVertexFormat);
    auto & device = static_cast<RecordingPrimitiveRenderer &>(batcher->GetPrimitiveRenderer());
    // With BGRA order the batcher swaps colour bytes 0 and 2, so 10, 20, 30 is drawn as 30, 20,
    // 10.
    device.SetColorOrder(c_ColorOrderBGRA);
    auto quads = MakeQuads<ParticleVertex>(2);
    batcher->RenderQuads(quads.data(), 0, 4, Params(textureA.Get()));
    // A failed lock drops that draw without an error, leaving only the first draw.
    device.SetFailLocks(true);
    batcher->RenderQuads(quads.data(), 4, 4, Params(textureA.Get()));
    const auto & draws = EndScene();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 4u);
    const ParticleVertex & v = draws[0].VertexAt<ParticleVertex>(0);
    EXPECT_EQ(v.color[0], 30);
    EXPECT_EQ(v.color[2], 10);
}

TEST_F(PrimitiveBatcherTest, SharedBatcherLivesWhileHeld)
{
    // The key is the format number followed by "batcher".
    const std::string key = SharedBatcher::GetKey(27);
    EXPECT_EQ(key, "27batcher");
    {
        SharedBatcher first(*renderer, 27);
        SharedBatcher second(*renderer, 27);
        // Holders of the same format share one batcher, which is stored in the renderer's data
        // under the key.
        EXPECT_EQ(&first.GetBatcher(), &second.GetBatcher());
        EXPECT_EQ(renderer->GetData(key), &first.GetBatcher());
        EXPECT_EQ(first->GetPrimitiveRenderer().GetVertexSize(), 32u);
    }
    // When the last holder goes, the key stays but its data becomes null. The next holder creates
    // the batcher again.
    EXPECT_TRUE(renderer->HasData(key));
    EXPECT_EQ(renderer->GetData(key), nullptr);
    SharedBatcher again(*renderer, 27);
    EXPECT_EQ(renderer->GetData(key), &again.GetBatcher());
}

TEST(VertexFormatTest, SizesAndOffsets)
{
    EXPECT_EQ(VertexStructSize(c_SpriteVertexFormat), 20u);
    EXPECT_EQ(VertexStructSize(c_ParticleVertexFormat), 24u);
    EXPECT_EQ(VertexStructSize(c_CrossFadeVertexFormat), 32u);
    // Flag sets map to byte sizes, for example 0x1f to 44 bytes.
    EXPECT_EQ(VertexStructSize(0x1f), 44u);
    unsigned char vertex[64];
    EXPECT_EQ(VertexStructOffset(vertex, 0x1b, e_VertexFormat::Color), vertex + 12);
    EXPECT_EQ(VertexStructOffset(vertex, 0x1b, e_VertexFormat::Tex2), vertex + 24);
    EXPECT_EQ(VertexStructOffset(vertex, 0x0a, e_VertexFormat::Color), vertex);
    // Asking for a flag the format lacks gives the end of the vertex, 32 bytes for 0x1b.
    EXPECT_EQ(VertexStructOffset(vertex, 0x1b, static_cast<e_VertexFormat>(0x40)), vertex + 32);
}

TEST(VertexFormatTest, QuadIndicesShareTheDiagonal)
{
    unsigned short indices[12];
    PrimitiveRenderer::PrepareQuadsByTrianglesIndexBuffer(indices, 2);
    // Each quad gives triangles 3-1-0 and 3-1-2, which share the 1-3 diagonal. The second quad
    // adds 4 to each index.
    const unsigned short expected[12] = {3, 1, 0, 3, 1, 2, 7, 5, 4, 7, 5, 6};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(indices[i], expected[i]) << i;
    }
}

TEST(ModelViewTest, SnapsNearUnityValues)
{
    ModelView view;
    EXPECT_TRUE(view.IsUnity());
    // Deviations below 0.001 from 1 snap to exactly 1, while 0.998 and 1.001 are kept.
    view.SetScaling(PointT<float>(1.0009f, 0.998f));
    EXPECT_EQ(view.GetScaling(), PointT<float>(1, 0.998f));
    EXPECT_TRUE(view.IsWithScaling());
    view.SetScaling(PointT<float>(0.9995f, 1.001f));
    EXPECT_EQ(view.GetScaling(), PointT<float>(1, 1.001f));
    view.SetScaling(PointT<float>(1, 1));
    // A rotation angle of -0.0009 snaps to zero, while 0.001 is kept.
    view.SetRotationAngle(-0.0009f);
    EXPECT_EQ(view.GetRotationAngle(), 0.0f);
    EXPECT_TRUE(view.IsUnity());
    view.SetRotationAngle(0.001f);
    EXPECT_FALSE(view.IsUnity());
    // With unit scaling, IsWithScaling is false even while the view is rotated.
    EXPECT_FALSE(view.IsWithScaling());
}

} // namespace
} // namespace zyn
