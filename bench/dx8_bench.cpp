// The Direct3D-style back end on the software device, in an SDL window of the offscreen
// driver (presented through the window surface).
#include "bench/OffscreenScene.h"
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace zyn;

// Size of the target window and of the background texture; Place also keeps sprites inside it,
// since x is at most 1024 - 32 - 1 = 991 and the sprite's right edge at 1023.
constexpr int c_Width = 1024;
constexpr int c_Height = 768;
// DrawFrame cycles through this many sprite textures, picking one by (i / run) % 8.
constexpr unsigned c_TextureCount = 8;
constexpr int c_SpriteSide = 32;

// A full-window background and sprites of 32 x 32 pixels from c_TextureCount textures, drawn
// through the shared quad batcher as the engine's sprites are.
class DXScene {
public:
    // The callback receives the offscreen window and builds the renderer first, because the
    // batcher and MakeTexture both use it; if opening fails, the renderer is dropped so IsReady
    // reports false.
    DXScene()
    {
        const bool opened = bench::OpenOffscreenScene(c_Width, c_Height, m_pWindow, [this](Window & window) {
            m_pRenderer = new impl::DXRenderer(window);
            m_pBatcher = new PrimitiveBatcher(*m_pRenderer, sizeof(SpriteVertex), c_SpriteVertexFormat);
            m_pBackground = MakeTexture(c_Width, c_Height);
            for (unsigned t = 0; t < c_TextureCount; ++t) {
                m_Textures.push_back(MakeTexture(c_SpriteSide, c_SpriteSide));
            }
        });
        if (!opened) {
            m_pRenderer.Reset();
        }
    }

    // The batcher and textures are released before the renderer that made them; the window, the
    // first member, is destroyed last.
    ~DXScene()
    {
        m_pBatcher.Reset();
        m_Textures.clear();
        m_pBackground.Reset();
        m_pRenderer.Reset();
    }

    bool IsReady() const { return static_cast<bool>(m_pRenderer); }

    // Sprite positions; textures change every `run` sprites, so runs of equal textures batch.
    void Place(unsigned count, unsigned run)
    {
        // A fixed seed gives every run and every argument pair the same sprite positions.
        Random::Seed(3);
        m_Positions.clear();
        for (unsigned i = 0; i < count; ++i) {
            const float x = static_cast<float>(Random::Next() % (c_Width - c_SpriteSide));
            const float y = static_cast<float>(Random::Next() % (c_Height - c_SpriteSide));
            m_Positions.push_back(PointT<float>(x, y));
        }
        // Run must be at least 1, as DrawFrame divides by it; with 1000 sprites and run 1000 every
        // sprite uses texture 0, with run 1 the texture changes on every sprite.
        m_Run = run;
    }

    void DrawFrame()
    {
        // A failed BeginScene skips the whole frame, EndScene and Display included, yet the
        // iteration is still counted.
        if (!m_pRenderer->BeginScene()) {
            return;
        }
        m_pRenderer->Clear(Color::Black());
        RenderingParams background;
        // The background covers the full window without blending and is drawn first, so the
        // sprites lie over it.
        background.blendOp = e_BlendOp::None;
        background.texture1 = m_pBackground;
        Quad(PointT<float>(), PointT<float>(c_Width, c_Height), background);
        RenderingParams sprite;
        for (std::size_t i = 0; i < m_Positions.size(); ++i) {
            // For example, sprite 250 with run 100 takes texture 250 / 100 % 8 = 2.
            sprite.texture1 = m_Textures[(i / m_Run) % c_TextureCount];
            Quad(m_Positions[i], PointT<float>(c_SpriteSide, c_SpriteSide), sprite);
        }
        m_pRenderer->EndScene();
        m_pRenderer->Display();
    }

private:
    // Fills an RGBA image with random pixels and uploads the whole of it through the renderer's
    // graphic factory.
    RefCounterPtr<Texture> MakeTexture(int width, int height)
    {
        RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBA8));
        image->FillRandom();
        RefCounterPtr<Texture> texture;
        m_pRenderer->GetGraphicFactory().CreateTexture(c_TextureLeaveBlankAreas, *image, image->GetRect(), texture);
        return texture;
    }

    void Quad(const PointT<float> & at, const PointT<float> & size, const RenderingParams & params)
    {
        // Corners run top-left, top-right, bottom-right, bottom-left; the last two values go from
        // 0 to 1, so the whole texture spans the quad.
        SpriteVertex quad[4] = {{at.x, at.y, 0, 0, 0},
                                {at.x + size.x, at.y, 0, 1, 0},
                                {at.x + size.x, at.y + size.y, 0, 1, 1},
                                {at.x, at.y + size.y, 0, 0, 1}};
        // The batcher gathers consecutive quads, so sprites that share a texture can go out
        // together.
        m_pBatcher->RenderQuads(quad, 0, 4, params);
    }

    RefCounterPtr<Window> m_pWindow;
    RefCounterPtr<impl::DXRenderer> m_pRenderer;
    RefCounterPtr<PrimitiveBatcher> m_pBatcher;
    RefCounterPtr<Texture> m_pBackground;
    std::vector<RefCounterPtr<Texture>> m_Textures;
    std::vector<PointT<float>> m_Positions;
    unsigned m_Run = 1;
};

// Frames per second of a 1024x768 scene: a background and range(0) sprites, textures
// changing every range(1) sprites.
void BM_DX8SpriteFrames(benchmark::State & state)
{
    DXScene scene;
    if (!scene.IsReady()) {
        state.SkipWithError("no window for the software device");
        return;
    }
    // range(0) is the sprite count and range(1) the run length.
    scene.Place(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    for (auto _ : state) {
        scene.DrawFrame();
    }
    // As a rate, the frame count is divided by the measured time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// One texture for 100 sprites, a new texture on each of 1000 sprites, and one texture for 1000
// sprites.
BENCHMARK(BM_DX8SpriteFrames)->Args({100, 100})->Args({1000, 1})->Args({1000, 1000})->Unit(benchmark::kMillisecond);

} // namespace
