#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/graphics/drawables/ParamsGraphic.h"
#include "engine/graphics/renderer/SharedBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"

#include <map>
#include <memory>
#include <vector>

namespace zyn {

class Renderer;

// One textured rectangle of an image made of many: where it lies in the image's pixels,
// its texture coordinates (left u, top v, right u, bottom v), its texture (null: used up)
// and piece.
struct BlendSourceRect {
    RectT<int> rect;
    RectT<float> coords;
    RefCounterPtr<Texture> texture;
    unsigned piece = 0;
};

// Cross-fades two whole images that are each made of many textured rectangles. The
// rectangles are cut once, into parts where both images overlap (two-texture quads) and
// parts where only one has pixels; a blend factor of 0 shows the first image, 1 the second.
class SpriteBlend : public ParamsGraphic<CapableGraphic> {
public:
    SpriteBlend(Renderer & renderer, const RectT<int> & size, const std::vector<BlendSourceRect> & first,
                std::vector<BlendSourceRect> second);
    // Each instance owns its quads and batcher handles.
    SpriteBlend(const SpriteBlend &) = delete;
    SpriteBlend & operator=(const SpriteBlend &) = delete;
    ~SpriteBlend() override;

    void SetBlendFactor(float factor) { m_Params.blendFactor = factor; }
    float GetBlendFactor() const { return m_Params.blendFactor; }
    const RectT<int> & GetSpriteSize() const { return m_Size; }
    int GetWidth() const { return m_Size.GetWidth(); }
    int GetHeight() const { return m_Size.GetHeight(); }
    // How many quads of one or two textures were cut.
    unsigned GetQuadCount(bool twoTextures) const;

    // The sent colour becomes a premultiplied white of the combined alpha.
    void SetAlpha(float alpha, e_ValueTerm term) override;
    // Ignored: the blend has no tint.
    void SetColor(const Color &, e_EnvColorMode) override {}
    Color GetColor() const override { return Color::White(); }
    e_EnvColorMode GetColorMode() const override { return e_EnvColorMode::Multiply; }
    // The source factor stays one: the colours are premultiplied.
    void SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination) override;
    RectT<float> GetPlacementRect(bool full) const override;
    void Render() override;

private:
    struct Key {
        RefCounterPtr<Texture> texture0;
        RefCounterPtr<Texture> texture1;
        unsigned piece0 = 0;
        unsigned piece1 = 0;
        bool operator<(const Key & other) const;
    };
    struct MapValue {
        std::vector<SpriteVertex> oneTexture;
        std::vector<CrossFadeVertex> twoTextures;
        std::vector<SpriteVertex> placedOne;
        std::vector<CrossFadeVertex> placedTwo;
    };

    void Cut(const BlendSourceRect & a, std::vector<BlendSourceRect> & second, std::size_t start);
    void AddQuad(const BlendSourceRect & rect, bool asFirst);
    void AddQuad(const RectT<int> & area, const BlendSourceRect & a, const BlendSourceRect & b);

    Renderer & m_Renderer;
    std::map<Key, MapValue> m_Quads;
    RectT<int> m_Size;
    SharedBatcher m_OneTextureBatcher;
    SharedBatcher m_TwoTextureBatcher;
};

} // namespace zyn
