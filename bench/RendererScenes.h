#pragma once

#include "bench/OffscreenScene.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace zyn::bench {

constexpr int c_SceneWidth = 1024;
constexpr int c_SceneHeight = 768;
constexpr float c_Degree = 3.14159265f / 180.0f;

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
// - the level scene: a search level as the game draws it, its location drawn through the
//   view's scale (a 1360 x 800 world covering the window, 0.96 here, so filtered):
//   an opaque background, `objects` alpha-blended objects as the demonstration's
//   (pictures whose longer side is 58 to 88 pixels, turned by up to 35 degrees inside
//   their box, transparent round their shape), each at a scale of 0.5 to 1.5 and one
//   in four drawn turned; on top, at 1:1, the interface bar along the bottom with a
//   word list of 3 columns of 4 words of 12 glyphs, then 120 tinted particles blended
//   additively.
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
        m_Layers.clear();
        Random::Seed(11);
        // The world covers the window, its middle shown.
        const float view = std::max(c_SceneWidth / 1360.0f, c_SceneHeight / 800.0f);
        RenderingParams opaque;
        opaque.blendOp = e_BlendOp::None;
        AddQuad(MakeTexture(1360, 800), PointT<float>((c_SceneWidth - 1360 * view) / 2, 0), 1360 * view, 800 * view,
                opaque);
        for (unsigned i = 0; i < objects; ++i) {
            const int longest = 58 + static_cast<int>(Random::Next() % 31);
            const int shortest = longest * (60 + static_cast<int>(Random::Next() % 41)) / 100;
            const float tilt = static_cast<float>(static_cast<int>(Random::Next() % 71) - 35) * c_Degree;
            const PointT<int> box = ObjectBox(longest, shortest, tilt);
            const RefCounterPtr<Texture> picture = MakeObjectTexture(box, longest, shortest, tilt);
            const float scale = view * (0.5f + static_cast<float>(Random::Next() % 101) / 100.0f);
            const float turn = i % 4 == 3 ? static_cast<float>(Random::Next() % 360) * c_Degree : 0.0f;
            const float width = static_cast<float>(box.x) * scale;
            const float height = static_cast<float>(box.y) * scale;
            // Room for the quad whichever way it is turned.
            const PointT<float> at = RandomPoint(static_cast<int>(std::hypot(width, height)) + 1);
            AddQuad(picture, at, width, height, RenderingParams(), -1, turn);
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

    // The box round an ellipse of longest x shortest pixels turned by tilt radians.
    static PointT<int> ObjectBox(int longest, int shortest, float tilt)
    {
        const float c = std::fabs(std::cos(tilt));
        const float s = std::fabs(std::sin(tilt));
        return PointT<int>(static_cast<int>(std::ceil(static_cast<float>(longest) * c + static_cast<float>(shortest) * s)),
                           static_cast<int>(std::ceil(static_cast<float>(longest) * s + static_cast<float>(shortest) * c)));
    }

    // An object's picture: that ellipse in its box, random opaque colours inside,
    // transparent black outside.
    RefCounterPtr<Texture> MakeObjectTexture(const PointT<int> & box, int longest, int shortest, float tilt)
    {
        const int width = box.x;
        const int height = box.y;
        RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBA8));
        for (int y = 0; y < height; ++y) {
            std::uint8_t * pixel = image->GetPixels(PointT<int>(0, y));
            for (int x = 0; x < width; ++x, pixel += 4) {
                const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(width) / 2;
                const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(height) / 2;
                const float along = (dx * std::cos(tilt) + dy * std::sin(tilt)) * 2 / static_cast<float>(longest);
                const float across = (dy * std::cos(tilt) - dx * std::sin(tilt)) * 2 / static_cast<float>(shortest);
                const bool inside = along * along + across * across <= 1.0f;
                const std::uint32_t colour = Random::Next();
                for (int channel = 0; channel < 3; ++channel) {
                    pixel[channel] = inside ? static_cast<std::uint8_t>(colour >> (8 * channel)) : 0;
                }
                pixel[3] = inside ? 255 : 0;
            }
        }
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

    // A quad at `at`, turned by `turn` radians round its middle; cell picks one of the
    // 8 x 8 cells of the texture, or the whole when -1.
    void AddQuad(const RefCounterPtr<Texture> & texture, const PointT<float> & at, float width, float height,
                 RenderingParams params, int cell = -1, float turn = 0.0f)
    {
        params.texture1 = texture;
        if (m_Layers.empty() || m_Layers.back().params.texture1 != texture ||
            !m_Layers.back().params.IsBatchCompatible(params)) {
            m_Layers.push_back(Layer{params, {}, {}});
        }
        const float u0 = cell < 0 ? 0.0f : static_cast<float>(cell % 8) / 8.0f;
        const float v0 = cell < 0 ? 0.0f : static_cast<float>(cell / 8) / 8.0f;
        const float side = cell < 0 ? 1.0f : 1.0f / 8.0f;
        SpriteVertex quad[4] = {{at.x, at.y, 0, u0, v0},
                                {at.x + width, at.y, 0, u0 + side, v0},
                                {at.x + width, at.y + height, 0, u0 + side, v0 + side},
                                {at.x, at.y + height, 0, u0, v0 + side}};
        if (turn != 0.0f) {
            const float middleX = at.x + width / 2;
            const float middleY = at.y + height / 2;
            for (SpriteVertex & corner : quad) {
                const float dx = corner.x - middleX;
                const float dy = corner.y - middleY;
                corner.x = middleX + dx * std::cos(turn) - dy * std::sin(turn);
                corner.y = middleY + dx * std::sin(turn) + dy * std::cos(turn);
            }
        }
        m_Layers.back().quads.insert(m_Layers.back().quads.end(), quad, quad + 4);
    }

    RefCounterPtr<Window> m_pWindow;
    RefCounterPtr<Renderer> m_pRenderer;
    RefCounterPtr<PrimitiveBatcher> m_pBatcher;
    std::vector<Layer> m_Layers;
};

} // namespace zyn::bench
