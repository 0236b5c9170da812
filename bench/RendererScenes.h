#pragma once

#include "bench/OffscreenScene.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Random.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace zyn::bench {

constexpr int c_SceneWidth = 1024;
constexpr int c_SceneHeight = 768;

// The scenes both renderers are measured on, drawn through the shared quad
// batcher as the engine's sprites, texts and particles are:
// - the sprite scene: a cleared frame and `count` alpha-blended, bilinear
//   sprites of side x side pixels (32 unless asked) from 8 textures, 50 sprites a
//   texture in turn;
// - the location scene: an opaque full-screen background, 300 alpha-blended 64
// x 64
//   objects, two text blocks of 10 x 16 glyphs from one glyph sheet and 400
//   tinted 16 x 16 particles blended additively;
// - the interface scene: everything drawn one texel to a pixel at whole-pixel
//   places, as menus and dialogs are: an opaque full-screen background, 8
//   alpha-blended 256 x 192 panels, 48 buttons of 128 x 32, 32 icons of 64 x 64
//   and four text blocks of 12 lines of 48 glyphs, 16 x 16 cells of one sheet;
// - the level scene: a search level as the game draws it, an opaque full-screen
//   background, `objects` alpha-blended objects of 24 to 160 pixels a side, a
//   third of them scaled by 0.8 to 1.25 (filtered), the interface bar along the
//   bottom with a word list of 3 columns of 4 words of 12 glyphs, all 1:1, and
//   120 tinted particles blended additively.
class RendererScene {
public:
    using MakeRenderer = std::function<RefCounterPtr<Renderer>(Window &)>;

    explicit RendererScene(const MakeRenderer & make)
    {
        const bool opened = OpenOffscreenScene(c_SceneWidth, c_SceneHeight, m_pWindow, [&](Window & window) {
            m_pRenderer = make(window);
            m_pBatcher = new PrimitiveBatcher(*m_pRenderer, sizeof(SpriteVertex), c_SpriteVertexFormat);
        });
        if (!opened) {
            m_pBatcher.Reset();
            m_pRenderer.Reset();
        }
    }

    ~RendererScene()
    {
        m_Layers.clear();
        m_pBatcher.Reset();
        m_pRenderer.Reset();
    }

    bool IsReady() const { return static_cast<bool>(m_pRenderer); }
    Renderer & GetRenderer() const { return *m_pRenderer; }

    void MakeSpriteScene(unsigned count, int side = 32)
    {
        m_Layers.clear();
        Random::Seed(3);
        std::vector<RefCounterPtr<Texture>> textures;
        for (int t = 0; t < 8; ++t) {
            textures.push_back(MakeTexture(side, side));
        }
        const auto size = static_cast<float>(side);
        for (unsigned i = 0; i < count; ++i) {
            AddQuad(textures[(i / 50) % textures.size()], RandomPoint(side), size, size, RenderingParams());
        }
    }

    void MakeInterfaceScene()
    {
        StartWithBackground(9);
        const auto addAll = [this](const RefCounterPtr<Texture> & texture, int count, int width, int height) {
            for (int i = 0; i < count; ++i) {
                AddQuad(texture, RandomPoint(std::max(width, height)), static_cast<float>(width),
                        static_cast<float>(height), RenderingParams());
            }
        };
        addAll(MakeTexture(256, 192), 8, 256, 192);
        addAll(MakeTexture(128, 32), 48, 128, 32);
        addAll(MakeTexture(64, 64), 32, 64, 64);
        const RefCounterPtr<Texture> glyphs = MakeTexture(128, 128);
        for (const PointT<float> & block :
             {PointT<float>(16, 16), PointT<float>(240, 400), PointT<float>(200, 160), PointT<float>(32, 560)}) {
            for (int line = 0; line < 12; ++line) {
                for (int column = 0; column < 48; ++column) {
                    AddQuad(glyphs, PointT<float>(block.x + 16.0f * column, block.y + 16.0f * line), 16, 16,
                            RenderingParams(), (line * 48 + column) % 64);
                }
            }
        }
    }

    void MakeLevelScene(unsigned objects)
    {
        StartWithBackground(11);
        for (unsigned i = 0; i < objects; ++i) {
            const int width = 24 + static_cast<int>(Random::Next() % 137);
            const int height = 24 + static_cast<int>(Random::Next() % 137);
            const float scale = i % 3 == 0 ? 0.8f + static_cast<float>(Random::Next() % 46) / 100.0f : 1.0f;
            AddQuad(MakeTexture(width, height), RandomPoint(200), static_cast<float>(width) * scale,
                    static_cast<float>(height) * scale, RenderingParams());
        }
        AddQuad(MakeTexture(c_SceneWidth, 128), PointT<float>(0, c_SceneHeight - 128), c_SceneWidth, 128,
                RenderingParams());
        const RefCounterPtr<Texture> glyphs = MakeTexture(128, 128);
        for (int column = 0; column < 3; ++column) {
            for (int word = 0; word < 4; ++word) {
                for (int glyph = 0; glyph < 12; ++glyph) {
                    const PointT<float> at(180.0f + 230.0f * column + 16.0f * glyph,
                                           c_SceneHeight - 112.0f + 24.0f * word);
                    AddQuad(glyphs, at, 16, 16, RenderingParams(), (column * 48 + word * 12 + glyph) % 64);
                }
            }
        }
        AddParticles(120);
    }

    void MakeLocationScene()
    {
        StartWithBackground(5);
        std::vector<RefCounterPtr<Texture>> objects;
        for (int t = 0; t < 6; ++t) {
            objects.push_back(MakeTexture(64, 64));
        }
        for (unsigned i = 0; i < 300; ++i) {
            AddQuad(objects[i % objects.size()], RandomPoint(64), 64, 64, RenderingParams());
        }
        const RefCounterPtr<Texture> glyphs = MakeTexture(128, 128);
        for (const PointT<float> & block : {PointT<float>(40, 600), PointT<float>(560, 40)}) {
            for (int line = 0; line < 6; ++line) {
                for (int column = 0; column < 40; ++column) {
                    AddQuad(glyphs, PointT<float>(block.x + 10.0f * column, block.y + 18.0f * line), 10, 16,
                            RenderingParams(), (line * 40 + column) % 64);
                }
            }
        }
        AddParticles(400);
    }

    void DrawFrame(bool present = true)
    {
        if (!m_pRenderer->BeginScene()) {
            return;
        }
        m_pRenderer->Clear(Color::Black());
        for (Layer & layer : m_Layers) {
            // The batcher changes the vertices in place: hand it a fresh copy.
            layer.scratch = layer.quads;
            m_pBatcher->RenderQuads(layer.scratch.data(), 0, static_cast<unsigned>(layer.scratch.size()), layer.params);
        }
        m_pRenderer->EndScene();
        if (present) {
            m_pRenderer->Display();
        }
    }

private:
    // Consecutive quads of one texture and params, drawn in one call.
    struct Layer {
        RenderingParams params;
        std::vector<SpriteVertex> quads;
        std::vector<SpriteVertex> scratch;
    };

    // Tinted 16 x 16 particles blended additively.
    void AddParticles(unsigned count)
    {
        RenderingParams particle;
        particle.destBlend = e_Blend::One;
        particle.color = Color(255, 200, 120, 180);
        const RefCounterPtr<Texture> spark = MakeTexture(16, 16);
        for (unsigned i = 0; i < count; ++i) {
            AddQuad(spark, RandomPoint(16), 16, 16, particle);
        }
    }

    // A new scene from the generator's seed, an opaque full-screen background first.
    void StartWithBackground(unsigned seed)
    {
        m_Layers.clear();
        Random::Seed(seed);
        RenderingParams opaque;
        opaque.blendOp = e_BlendOp::None;
        AddQuad(MakeTexture(c_SceneWidth, c_SceneHeight), PointT<float>(), c_SceneWidth, c_SceneHeight, opaque);
    }

    RefCounterPtr<Texture> MakeTexture(int width, int height)
    {
        RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBA8));
        image->FillRandom();
        RefCounterPtr<Texture> texture;
        m_pRenderer->GetGraphicFactory().CreateTexture(c_TextureLeaveBlankAreas, *image, image->GetRect(), texture);
        return texture;
    }

    static PointT<float> RandomPoint(int side)
    {
        const auto x = static_cast<float>(Random::Next() % (c_SceneWidth - side));
        const auto y = static_cast<float>(Random::Next() % (c_SceneHeight - side));
        return PointT<float>(x, y);
    }

    // A quad at `at`; cell picks one of the 8 x 8 cells of the texture, or the
    // whole when -1.
    void AddQuad(const RefCounterPtr<Texture> & texture, const PointT<float> & at, float width, float height,
                 RenderingParams params, int cell = -1)
    {
        params.texture1 = texture;
        if (m_Layers.empty() || m_Layers.back().params.texture1 != texture ||
            !m_Layers.back().params.IsBatchCompatible(params)) {
            m_Layers.push_back(Layer{params, {}, {}});
        }
        const float u0 = cell < 0 ? 0.0f : static_cast<float>(cell % 8) / 8.0f;
        const float v0 = cell < 0 ? 0.0f : static_cast<float>(cell / 8) / 8.0f;
        const float side = cell < 0 ? 1.0f : 1.0f / 8.0f;
        const SpriteVertex quad[4] = {{at.x, at.y, 0, u0, v0},
                                      {at.x + width, at.y, 0, u0 + side, v0},
                                      {at.x + width, at.y + height, 0, u0 + side, v0 + side},
                                      {at.x, at.y + height, 0, u0, v0 + side}};
        m_Layers.back().quads.insert(m_Layers.back().quads.end(), quad, quad + 4);
    }

    RefCounterPtr<Window> m_pWindow;
    RefCounterPtr<Renderer> m_pRenderer;
    RefCounterPtr<PrimitiveBatcher> m_pBatcher;
    std::vector<Layer> m_Layers;
};

} // namespace zyn::bench
