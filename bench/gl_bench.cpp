// OpenGL back end on Mesa under SDL's offscreen driver (EGL, no X server).
#include "bench/OffscreenScene.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace zyn;

constexpr int c_Width = 1024;
constexpr int c_Height = 768;
constexpr unsigned c_TextureCount = 8;

// A GL renderer on an offscreen window and sprites of 32 x 32 pixels spread over the
// window, drawn from c_TextureCount textures. Made for each run, so that it dies before the
// engine's singletons do.
class GLScene {
public:
    GLScene()
    {
        const bool opened = bench::OpenOffscreenScene(c_Width, c_Height, m_pWindow, [this](Window & window) {
            m_pRenderer = new impl::GLRenderer(window);
        });
        if (!opened) {
            m_pRenderer.Reset();
        }
    }

    bool IsReady() const { return static_cast<bool>(m_pRenderer); }

    // count sprites; textures alternate every `run` sprites, so runs of equal textures batch.
    void MakeSprites(unsigned count, unsigned run)
    {
        m_Sprites.clear();
        if (m_Textures.empty()) {
            for (unsigned t = 0; t < c_TextureCount; ++t) {
                RefCounterPtr<Image> image = new Image(32, 32, e_PixelType::RGBA8);
                image->FillRandom();
                RefCounterPtr<Texture> texture;
                m_pRenderer->GetGraphicFactory().CreateTexture(c_TextureLeaveBlankAreas, *image, image->GetRect(),
                                                               texture);
                m_Textures.push_back(texture);
            }
        }
        Random::Seed(3);
        for (unsigned i = 0; i < count; ++i) {
            RefCounterPtr<Sprite> sprite = new Sprite(*m_pRenderer, *m_Textures[(i / run) % c_TextureCount]);
            sprite->Placement().SetPosition(static_cast<float>(Random::Next() % (c_Width - 32)),
                                            static_cast<float>(Random::Next() % (c_Height - 32)), e_ValueTerm::Term0);
            m_Sprites.push_back(sprite);
        }
    }

    void DrawFrame(bool present)
    {
        m_pRenderer->BeginScene();
        m_pRenderer->Clear(Color::Black());
        for (const RefCounterPtr<Sprite> & sprite : m_Sprites) {
            sprite->Render();
        }
        m_pRenderer->EndScene();
        if (present) {
            m_pRenderer->Display();
        }
    }

private:
    RefCounterPtr<Window> m_pWindow;
    RefCounterPtr<impl::GLRenderer> m_pRenderer;
    std::vector<RefCounterPtr<Texture>> m_Textures;
    std::vector<RefCounterPtr<Sprite>> m_Sprites;
};

// Whole frames, presented: the counter "sprites_per_16.7ms" is how many sprites fit into
// one frame at 60 Hz. Arguments: sprites per frame, sprites per texture run.
void BM_GLSpritesPerFrame(benchmark::State & state)
{
    GLScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const auto count = static_cast<unsigned>(state.range(0));
    scene.MakeSprites(count, static_cast<unsigned>(state.range(1)));
    // The driver compiles its shaders on the first frames of a context.
    scene.DrawFrame(true);
    for (auto _ : state) {
        scene.DrawFrame(true);
    }
    state.counters["sprites_per_16.7ms"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()) * 0.0167,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GLSpritesPerFrame)->Args({1000, 1000})->Args({5000, 5000})->Args({5000, 1})->Args({30000, 30000})->Unit(benchmark::kMillisecond)->UseRealTime();

// The main thread's CPU time for range(0) sprites through the batcher into GL (no present),
// textures changing every range(1) sprites.
void BM_GLSpritesMainThread(benchmark::State & state)
{
    GLScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const auto count = static_cast<unsigned>(state.range(0));
    scene.MakeSprites(count, static_cast<unsigned>(state.range(1)));
    scene.DrawFrame(true);
    for (auto _ : state) {
        scene.DrawFrame(false);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_GLSpritesMainThread)
    ->Args({10000, 10000})
    ->Args({10000, 100})
    ->Args({10000, 1})
    ->Args({30000, 30000})
    ->Unit(benchmark::kMillisecond);

} // namespace
