/*
 * Builds the cross-fade geometry once in the constructor and draws it every frame. Cut splits each
 * rectangle of the first image against the rectangles of the second. An overlap becomes a
 * two-texture quad, and the leftover parts of a second-image rectangle replace it in the list or
 * are appended. The leftover parts of the first-image rectangle are cut further against later
 * entries, and whatever meets nothing becomes a one-texture quad. Quads are grouped in m_Quads by
 * textures and pieces. Render copies each group, shifted by the placed top-left, into the buffers
 * the constructor sized, then sends it to the matching batcher.
 */
#include "engine/graphics/sprites/SpriteBlend.h"

#include "engine/graphics/renderer/Renderer.h"

#include <climits>
#include <tuple>

namespace zyn {
namespace {

// Half of INT_MAX, so a strip reaching from -c_Far to c_Far still has a width that fits in an int.
constexpr int c_Far = INT_MAX / 2;

// The texture coordinates of part, a rectangle inside rect, interpolated from coords.
RectT<float> SubCoords(const BlendSourceRect & source, const RectT<int> & part)
{
    const RectT<int> & r = source.rect;
    const RectT<float> & c = source.coords;
    // Linear map from pixels to texture coordinates: with rect 0..100 and coords 0..0.5, x 40
    // gives u 0.2.
    auto u = [&](int x) { return c.left + (c.right - c.left) * static_cast<float>(x - r.left) / r.GetWidth(); };
    auto v = [&](int y) { return c.top + (c.bottom - c.top) * static_cast<float>(y - r.top) / r.GetHeight(); };
    return RectT<float>(u(part.left), v(part.top), u(part.right), v(part.bottom));
}

BlendSourceRect Part(const BlendSourceRect & source, const RectT<int> & part)
{
    BlendSourceRect out;
    out.rect = part;
    out.coords = SubCoords(source, part);
    out.texture = source.texture;
    out.piece = source.piece;
    return out;
}

// The parts of b outside a: a pinwheel of four strips around a that tile the plane
// outside a without overlap.
std::vector<BlendSourceRect> PartsOutside(const BlendSourceRect & b, const RectT<int> & a)
{
    // Top strip: right of a.left and above a. Right strip: right of a and below a.top. Bottom
    // strip: left of a.right and below a. Left strip: left of a and above a.bottom. Each point
    // outside a falls in exactly one strip.
    const RectT<int> strips[4] = {RectT<int>(a.left, -c_Far, c_Far, a.top), RectT<int>(a.right, a.top, c_Far, c_Far),
                                  RectT<int>(-c_Far, a.bottom, a.right, c_Far),
                                  RectT<int>(-c_Far, -c_Far, a.left, a.bottom)};
    std::vector<BlendSourceRect> parts;
    for (const RectT<int> & strip : strips) {
        RectT<int> part;
        // Only strips that share area with b give a part; a b lying wholly inside a gives none.
        if (b.rect.Intersect(strip, part)) {
            parts.push_back(Part(b, part));
        }
    }
    return parts;
}

} // namespace

bool SpriteBlend::Key::operator<(const Key & other) const
{
    // Orders by texture pointers, then pieces, so every quad drawn with the same textures and
    // pieces lands in one group.
    return std::make_tuple(texture0.Get(), texture1.Get(), piece0, piece1) <
           std::make_tuple(other.texture0.Get(), other.texture1.Get(), other.piece0, other.piece1);
}

SpriteBlend::SpriteBlend(Renderer & renderer, const RectT<int> & size, const std::vector<BlendSourceRect> & first,
                         std::vector<BlendSourceRect> second)
    : m_Renderer(renderer),
      m_Size(size),
      m_OneTextureBatcher(renderer, c_SpriteVertexFormat),
      m_TwoTextureBatcher(renderer, c_CrossFadeVertexFormat)
{
    // With premultiplied colours the source factor is one; SetDrawBlendMode never changes it.
    m_Params.srcBlend = e_Blend::One;
    for (const BlendSourceRect & a : first) {
        // second is taken by value because Cut rewrites its entries and appends to it.
        Cut(a, second, 0);
    }
    // The second-image parts still holding a texture were overlapped by nothing of the first image
    // and are drawn alone.
    for (const BlendSourceRect & b : second) {
        if (b.texture) {
            AddQuad(b, false);
        }
    }
    // The placed buffers are sized once here, so Render only overwrites them.
    for (auto & entry : m_Quads) {
        entry.second.placedOne.resize(entry.second.oneTexture.size());
        entry.second.placedTwo.resize(entry.second.twoTextures.size());
    }
}

SpriteBlend::~SpriteBlend() = default;

void SpriteBlend::Cut(const BlendSourceRect & a, std::vector<BlendSourceRect> & second, std::size_t start)
{
    for (std::size_t j = start; j < second.size(); ++j) {
        RectT<int> common;
        // An entry whose texture was reset is used up and is skipped.
        if (!second[j].texture || !a.rect.Intersect(second[j].rect, common)) {
            continue;
        }
        AddQuad(common, a, second[j]);
        // A copy is taken because second[j] is overwritten just below and the insert may
        // reallocate the vector.
        const BlendSourceRect b = second[j];
        std::vector<BlendSourceRect> bParts = PartsOutside(b, a.rect);
        if (bParts.empty()) {
            // b lay wholly inside a, so nothing of it is left to draw.
            second[j].texture.Reset();
        } else {
            // The first remaining part reuses slot j, and the others go to the end, where the loop
            // and the recursive cuts still reach them.
            second[j] = bParts.front();
            second.insert(second.end(), bParts.begin() + 1, bParts.end());
        }
        // Earlier entries did not meet a, so they cannot meet any part of a either; each remaining
        // part only needs the entries after j.
        for (const BlendSourceRect & aPart : PartsOutside(a, b.rect)) {
            Cut(aPart, second, j + 1);
        }
        // a has been shared out completely, so it must not also become a one-texture quad.
        return;
    }
    // Nothing from start onward overlapped a.
    AddQuad(a, true);
}

void SpriteBlend::AddQuad(const BlendSourceRect & rect, bool asFirst)
{
    Key key;
    (asFirst ? key.texture0 : key.texture1) = rect.texture;
    (asFirst ? key.piece0 : key.piece1) = rect.piece;
    // Positions are relative to m_Size's top-left; Render adds the placed top-left each frame.
    const RectT<float> r(static_cast<float>(rect.rect.left - m_Size.left), static_cast<float>(rect.rect.top - m_Size.top),
                         static_cast<float>(rect.rect.right - m_Size.left),
                         static_cast<float>(rect.rect.bottom - m_Size.top));
    const RectT<float> & c = rect.coords;
    std::vector<SpriteVertex> & vertices = m_Quads[key].oneTexture;
    // Corners in the order top-left, top-right, bottom-right, bottom-left, in both AddQuad
    // overloads.
    vertices.push_back({r.left, r.top, 0.0f, c.left, c.top});
    vertices.push_back({r.right, r.top, 0.0f, c.right, c.top});
    vertices.push_back({r.right, r.bottom, 0.0f, c.right, c.bottom});
    vertices.push_back({r.left, r.bottom, 0.0f, c.left, c.bottom});
}

void SpriteBlend::AddQuad(const RectT<int> & area, const BlendSourceRect & a, const BlendSourceRect & b)
{
    Key key;
    key.texture0 = a.texture;
    key.texture1 = b.texture;
    key.piece0 = a.piece;
    key.piece1 = b.piece;
    const RectT<float> r(static_cast<float>(area.left - m_Size.left), static_cast<float>(area.top - m_Size.top),
                         static_cast<float>(area.right - m_Size.left), static_cast<float>(area.bottom - m_Size.top));
    const RectT<float> c0 = SubCoords(a, area);
    const RectT<float> c1 = SubCoords(b, area);
    std::vector<CrossFadeVertex> & vertices = m_Quads[key].twoTextures;
    // The vertex colour is opaque white; the fade between the two textures comes from blendFactor
    // in the params.
    vertices.push_back({r.left, r.top, 0.0f, {255, 255, 255, 255}, c0.left, c0.top, c1.left, c1.top});
    vertices.push_back({r.right, r.top, 0.0f, {255, 255, 255, 255}, c0.right, c0.top, c1.right, c1.top});
    vertices.push_back({r.right, r.bottom, 0.0f, {255, 255, 255, 255}, c0.right, c0.bottom, c1.right, c1.bottom});
    vertices.push_back({r.left, r.bottom, 0.0f, {255, 255, 255, 255}, c0.left, c0.bottom, c1.left, c1.bottom});
}

unsigned SpriteBlend::GetQuadCount(bool twoTextures) const
{
    std::size_t vertices = 0;
    for (const auto & entry : m_Quads) {
        vertices += twoTextures ? entry.second.twoTextures.size() : entry.second.oneTexture.size();
    }
    // Each quad has four vertices.
    return static_cast<unsigned>(vertices / 4);
}

void SpriteBlend::SetAlpha(float alpha, e_ValueTerm term)
{
    m_Terms.SetAlpha(alpha, term);
    // Alpha 0.5 gives 127 after truncation, used for all four channels as premultiplied white.
    const auto value = static_cast<std::uint8_t>(m_Terms.GetAlpha(e_ValueTerm::Combined) * 255.0f);
    m_Params.color = Color(value, value, value, value);
}

void SpriteBlend::SetDrawBlendMode(e_BlendOp op, e_Blend, e_Blend destination)
{
    m_Params.blendOp = op;
    m_Params.destBlend = destination;
}

RectT<float> SpriteBlend::GetPlacementRect(bool full) const
{
    return m_Terms.GetPlacementRect(Placement(), static_cast<float>(GetWidth()), static_cast<float>(GetHeight()), full);
}

void SpriteBlend::Render()
{
    UpdateZPosition(m_Renderer);
    // The model-view is placed once for the whole blend, and every group is offset by the returned
    // top-left.
    const PointT<float> topLeft = PlaceModelView(Placement(), static_cast<float>(GetWidth()),
                                                 static_cast<float>(GetHeight()), m_RotationCenter, m_Params.modelView);
    // The colour is overwritten for each one-texture group, so the sent colour is kept here and
    // restored after each draw.
    const Color sent = m_Params.color;
    for (auto & entry : m_Quads) {
        const Key & key = entry.first;
        MapValue & value = entry.second;
        if (!value.twoTextures.empty()) {
            for (std::size_t i = 0; i < value.twoTextures.size(); ++i) {
                value.placedTwo[i] = value.twoTextures[i];
                value.placedTwo[i].x += topLeft.x;
                value.placedTwo[i].y += topLeft.y;
            }
            m_Params.texture1 = key.texture0;
            m_Params.texture1Piece = key.piece0;
            m_Params.texture2 = key.texture1;
            m_Params.texture2Piece = key.piece1;
            m_TwoTextureBatcher->RenderQuads(value.placedTwo.data(), 0, static_cast<unsigned>(value.placedTwo.size()),
                                             m_Params);
        }
        if (!value.oneTexture.empty()) {
            for (std::size_t i = 0; i < value.oneTexture.size(); ++i) {
                value.placedOne[i] = value.oneTexture[i];
                value.placedOne[i].x += topLeft.x;
                value.placedOne[i].y += topLeft.y;
            }
            const bool ofFirst = static_cast<bool>(key.texture0);
            m_Params.texture1 = ofFirst ? key.texture0 : key.texture1;
            m_Params.texture1Piece = ofFirst ? key.piece0 : key.piece1;
            m_Params.texture2.Reset();
            // The first image fades out as the factor rises. With factor 0.25 and a sent alpha of
            // 200, its lone parts get 150 and those of the second image 50.
            const float weight = ofFirst ? 1.0f - m_Params.blendFactor : m_Params.blendFactor;
            const auto channel = static_cast<std::uint8_t>(weight * sent.a);
            m_Params.color = Color(channel, channel, channel, channel);
            m_OneTextureBatcher->RenderQuads(value.placedOne.data(), 0, static_cast<unsigned>(value.placedOne.size()),
                                             m_Params);
            m_Params.color = sent;
        }
    }
    // The textures are cleared so the params hold no texture references between frames.
    m_Params.texture1.Reset();
    m_Params.texture2.Reset();
}

} // namespace zyn
