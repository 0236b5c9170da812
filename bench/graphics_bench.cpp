/*
 * Measures the cost of sprite quads passing through a SharedBatcher onto a recording renderer,
 * with no GPU involved. Scene owns the window and renderer. MakeTexture makes 64 x 64 RGBA8
 * textures through the renderer's factory, and FillQuad writes one 32-pixel square. Each timed
 * iteration is one frame: BeginScene, the quads, then EndScene. The size of the renderer's draw
 * log is then read as the frame's draw calls, and the logs are cleared so that the next frame
 * counts from zero.
 */
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingWindow.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/SharedBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/textures/Texture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace zyn;

struct Scene {
    // Members are initialised in declaration order, so window exists before the renderer is built
    // on it.
    Scene() : window(new impl::RecordingWindow(PointT<int>(1024, 768))), renderer(new impl::RecordingRenderer(*window))
    {
    }

    RefCounterPtr<Texture> MakeTexture()
    {
        RefCounterPtr<Texture> texture;
        renderer->GetGraphicFactory().CreateTexture(0, PointT<int>(64, 64), e_PixelType::RGBA8, texture);
        return texture;
    }

    RefCounterPtr<impl::RecordingWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;
};

void FillQuad(SpriteVertex * quad, float x, float y)
{
    // Corners run top-left, top-right, bottom-right, bottom-left.
    const float xs[4] = {x, x + 32, x + 32, x};
    const float ys[4] = {y, y, y + 32, y + 32};
    for (int i = 0; i < 4; ++i) {
        // Texture coordinates are the position divided by 32, so a quad at x = 64 spans u from 2
        // to 3.
        quad[i] = SpriteVertex{xs[i], ys[i], 0, xs[i] / 32, ys[i] / 32};
    }
}

// 10,000 sprite quads with equal params, one RenderQuads call each, as sprites draw them.
// The time per item is the cost of one quad through the batcher.
void BM_BatcherEqualQuads(benchmark::State & state)
{
    constexpr int c_Quads = 10000;
    Scene scene;
    RenderingParams params;
    params.texture1 = scene.MakeTexture();
    // The batcher is built before the loop, so its setup is not timed.
    SharedBatcher batcher(*scene.renderer, c_SpriteVertexFormat);
    std::vector<SpriteVertex> quad(4);
    std::size_t drawCalls = 0;
    for (auto _ : state) {
        scene.renderer->BeginScene();
        for (int i = 0; i < c_Quads; ++i) {
            // Lays the quads out as 10 rows of 1000, one pixel apart. They overlap, which does not
            // matter to the batcher.
            FillQuad(quad.data(), static_cast<float>(i % 1000), static_cast<float>(i / 1000));
            batcher->RenderQuads(quad.data(), 0, 4, params);
        }
        scene.renderer->EndScene();
        // The count is read after EndScene, so calls logged when the scene ends are included. Only
        // the last frame's count is reported.
        drawCalls = scene.renderer->GetDrawLog().size();
        // Without this the log would grow over all iterations.
        scene.renderer->ClearLogs();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_Quads);
    state.counters["draw_calls"] = static_cast<double>(drawCalls);
}
BENCHMARK(BM_BatcherEqualQuads)->Unit(benchmark::kMicrosecond);

// A frame of 2,000 sprites over 5 textures: argument 0 draws them grouped by texture,
// argument 1 with the texture changing from sprite to sprite (the worst order).
void BM_SpriteSceneDrawCalls(benchmark::State & state)
{
    constexpr int c_Sprites = 2000;
    constexpr int c_Textures = 5;
    const bool interleaved = state.range(0) != 0;
    Scene scene;
    std::vector<RefCounterPtr<Texture>> textures;
    for (int i = 0; i < c_Textures; ++i) {
        textures.push_back(scene.MakeTexture());
    }
    // There is one params object per texture, so equal textures share equal params.
    std::vector<RenderingParams> params(c_Textures);
    for (int i = 0; i < c_Textures; ++i) {
        params[i].texture1 = textures[i];
    }
    SharedBatcher batcher(*scene.renderer, c_SpriteVertexFormat);
    std::vector<SpriteVertex> quad(4);
    std::size_t drawCalls = 0;
    for (auto _ : state) {
        scene.renderer->BeginScene();
        for (int i = 0; i < c_Sprites; ++i) {
            // Interleaved, the texture index is i % 5 and changes on every sprite. Grouped, it is
            // i / 400: sprites 0 to 399 use texture 0 and sprite 400 starts texture 1, giving five
            // runs.
            const int texture = interleaved ? i % c_Textures : i / (c_Sprites / c_Textures);
            // The quads sit in 40 columns 25 apart and 50 rows 15 apart, so sprite 41 lands at
            // (25, 15).
            FillQuad(quad.data(), static_cast<float>(i % 40) * 25, static_cast<float>(i / 40) * 15);
            batcher->RenderQuads(quad.data(), 0, 4, params[static_cast<std::size_t>(texture)]);
        }
        scene.renderer->EndScene();
        drawCalls = scene.renderer->GetDrawLog().size();
        scene.renderer->ClearLogs();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_Sprites);
    state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls);
}
BENCHMARK(BM_SpriteSceneDrawCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
