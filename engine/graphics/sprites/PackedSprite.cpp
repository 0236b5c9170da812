/*
 * Draws a picture packed into several atlas textures as one sprite. The constructor loads a
 * texture per atlas through the loader and turns each rectangle, cut to the clip rectangle, into a
 * quad of picture-space vertices. Render shifts those quads by the sprite's placement, drops the
 * ones out of view and sends each atlas's remaining quads to the batcher with that atlas's
 * texture. The opaque mask and the blend source rectangles reuse the same cut.
 */
#include "engine/graphics/sprites/PackedSprite.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/textures/TextureMask.h"

namespace zyn {

PackedSprite::PackedSprite(Renderer & renderer, PackedImageRects & rects, AtlasLoader & loader, int traits,
                           bool keepSourceImages)
    : m_pRenderer(&renderer),
      m_pBatcher(new SharedBatcher(renderer, c_SpriteVertexFormat)),
      m_pRects(&rects),
      m_ClipRect(0, 0, rects.GetImageWidth(), rects.GetImageHeight())
{
    // The atlases are loaded before the vertices are prepared because each quad's texture
    // coordinates come from its atlas texture.
    CreateAtlases(rects, loader, traits, keepSourceImages);
    PrepareVertices(rects, m_ClipRect);
}

PackedSprite::PackedSprite(const PackedSprite & other)
    : VirtualRefCounter(),
      CapableSprite(other),
      m_pRenderer(other.m_pRenderer),
      m_pBatcher(new SharedBatcher(*other.m_pRenderer, c_SpriteVertexFormat)),
      m_pRects(other.m_pRects),
      m_ClipRect(other.m_ClipRect),
      m_Entries(other.m_Entries)
{
}

PackedSprite & PackedSprite::operator=(const PackedSprite & other)
{
    if (this == &other) {
        return *this;
    }
    CapableSprite::operator=(other);
    m_pRenderer = other.m_pRenderer;
    m_pBatcher.reset(new SharedBatcher(*m_pRenderer, c_SpriteVertexFormat));
    m_pRects = other.m_pRects;
    m_ClipRect = other.m_ClipRect;
    m_Entries = other.m_Entries;
    return *this;
}

void PackedSprite::CreateAtlases(const PackedImageRects & rects, AtlasLoader & loader, int traits, bool keep)
{
    unsigned first = 0;
    unsigned last = 0;
    if (!rects.GetAtlases(first, last)) {
        return;
    }
    // Every index from the first filled atlas to the last gets an entry and a loaded texture,
    // including any empty atlases in between.
    for (unsigned i = first; i <= last; ++i) {
        AtlasEntry entry;
        entry.atlasIndex = static_cast<int>(i);
        loader.LoadAtlas(entry.atlasIndex, traits, entry.texture, keep ? &entry.image : nullptr);
        m_Entries.push_back(std::move(entry));
    }
}

void PackedSprite::CutRect(const PackedImageRect & r, const Texture & texture, RectT<int> & area,
                           RectT<float> & coords) const
{
    // Example: x 10, y 20, left 100, top 0, right 150, bottom 30 gives the picture area (10, 20,
    // 60, 50). Unclipped, it shifts by (90, -20) to the atlas area (100, 0, 150, 30). On a
    // 256-wide piece texture whose piece starts at 0, u runs from 100/256 to 150/256.
    const RectT<int> picture(r.x, r.y, r.x + r.right - r.left, r.y + r.bottom - r.top);
    picture.Intersect(m_ClipRect, area);
    const RectT<int> atlas = area.Offset(PointT<int>(r.left - r.x, r.top - r.y));
    const RectT<int> piece = texture.GetPieceRect(0);
    const PointT<int> sheet = texture.GetPieceTextureSize(0);
    // A zero texture size falls back to 1, so the division is never by zero.
    const float width = sheet.x > 0 ? static_cast<float>(sheet.x) : 1.0f;
    const float height = sheet.y > 0 ? static_cast<float>(sheet.y) : 1.0f;
    coords = RectT<float>((piece.left + atlas.left) / width, (piece.top + atlas.top) / height,
                          (piece.left + atlas.right) / width, (piece.top + atlas.bottom) / height);
}

void PackedSprite::PrepareVertices(const PackedImageRects & rects, const RectT<int> & clip)
{
    m_ClipRect = clip;
    for (AtlasEntry & entry : m_Entries) {
        entry.quads.clear();
        const auto index = static_cast<unsigned>(entry.atlasIndex);
        if (index < rects.GetAtlasCount()) {
            for (const PackedImageRect & r : rects.GetRects(index)) {
                RectT<int> d;
                RectT<float> t;
                CutRect(r, *entry.texture, d, t);
                const auto l = static_cast<float>(d.left);
                const auto top = static_cast<float>(d.top);
                const auto right = static_cast<float>(d.right);
                const auto b = static_cast<float>(d.bottom);
                // The vertices go bottom-left, top-left, top-right, bottom-right; the quad view
                // test reads its bounds in this order.
                entry.quads.push_back({l, b, 0.0f, t.left, t.bottom});
                entry.quads.push_back({l, top, 0.0f, t.left, t.top});
                entry.quads.push_back({right, top, 0.0f, t.right, t.top});
                entry.quads.push_back({right, b, 0.0f, t.right, t.bottom});
            }
        }
        // The draw buffer is sized to hold every quad, so Render can copy into it without growing
        // it.
        entry.drawBuffer.resize(entry.quads.size());
    }
}

void PackedSprite::GetPackedSource(RefCounterPtr<PackedImageRects> * rects,
                                   std::vector<RefCounterPtr<Image>> * images) const
{
    if (rects) {
        *rects = m_pRects;
    }
    if (!images) {
        return;
    }
    for (const AtlasEntry & entry : m_Entries) {
        const auto index = static_cast<std::size_t>(entry.atlasIndex);
        // The vector grows to reach each atlas index; an entry without a kept image leaves its
        // slot as it was.
        if (images->size() <= index) {
            images->resize(index + 1);
        }
        if (entry.image) {
            (*images)[index] = entry.image;
        }
    }
}

void PackedSprite::ReleaseSourceImages()
{
    for (AtlasEntry & entry : m_Entries) {
        entry.image.Reset();
    }
}

void PackedSprite::SetClipRect(const RectT<int> & rect)
{
    PrepareVertices(*m_pRects, rect);
}

void PackedSprite::GetViewArea(RectT<float> & area)
{
    m_pRenderer->GetMapRects(&area, nullptr);
}

bool PackedSprite::IsInViewArea(const RectT<float> & area, const RectT<float> & rect)
{
    RectT<float> common;
    return rect.Intersect(area, common);
}

bool PackedSprite::IsInViewArea(const RectT<float> & area, const SpriteVertex * quad)
{
    return IsInViewArea(area, RectT<float>(quad[0].x, quad[1].y, quad[2].x, quad[0].y));
}

void PackedSprite::Render()
{
    UpdateZPosition(*m_pRenderer);
    RectT<float> view;
    GetViewArea(view);
    const bool rotated = m_Terms.GetEffectiveAngle() != 0.0f;
    // An unrotated sprite whose scaled rectangle misses the view draws nothing; a rotated one is
    // never culled here.
    if (!rotated && !IsInViewArea(view, GetScaledRect(true))) {
        return;
    }
    const float width = static_cast<float>(GetWidth());
    const float height = static_cast<float>(GetHeight());
    const PointT<float> topLeft = PlaceModelView(Placement(), width, height, m_RotationCenter, m_Params.modelView);
    const PointT<float> scaling = m_Terms.GetScaling(e_ValueTerm::Combined);
    // Single quads are tested against the view only when there is no rotation or scaling, because
    // the test uses the vertices shifted by the top-left point alone.
    const bool cull = !rotated && scaling.x == 1.0f && scaling.y == 1.0f;
    for (AtlasEntry & entry : m_Entries) {
        std::size_t drawn = 0;
        for (std::size_t q = 0; q + 4 <= entry.quads.size(); q += 4) {
            SpriteVertex * target = &entry.drawBuffer[drawn];
            for (std::size_t v = 0; v < 4; ++v) {
                target[v] = entry.quads[q + v];
                target[v].x += topLeft.x;
                target[v].y += topLeft.y;
            }
            // A quad out of view does not advance the count, so the next quad overwrites it and
            // the drawn quads stay packed at the front of the buffer.
            if (!cull || IsInViewArea(view, target)) {
                drawn += 4;
            }
        }
        if (drawn == 0) {
            continue;
        }
        m_Params.texture1 = entry.texture;
        m_pBatcher->GetBatcher().RenderQuads(entry.drawBuffer.data(), 0, static_cast<unsigned>(drawn), m_Params);
    }
    // Clearing the texture keeps the parameters from holding the last atlas's texture between
    // renders.
    m_Params.texture1.Reset();
}

bool PackedSprite::GetOpaqueMask(RefCounterPtr<ImageMask> & mask) const
{
    // The mask is handed out even when the answer is false; false means at least one atlas texture
    // has no opaque mask.
    mask = new OpaqueMask(*this);
    for (const AtlasEntry & entry : m_Entries) {
        if (!entry.texture->GetOpaqueMask()) {
            return false;
        }
    }
    return true;
}

bool PackedSprite::OpaqueMask::IsMaskPixel(const PointT<int> & point) const
{
    const PackedImageRects & rects = *m_pSprite->m_pRects;
    for (const AtlasEntry & entry : m_pSprite->m_Entries) {
        const TextureMask * mask = entry.texture->GetOpaqueMask();
        const auto index = static_cast<unsigned>(entry.atlasIndex);
        if (!mask || index >= rects.GetAtlasCount()) {
            continue;
        }
        // The first rectangle whose clipped area holds the point decides the answer; a point in no
        // rectangle is not a mask pixel.
        for (const PackedImageRect & r : rects.GetRects(index)) {
            RectT<int> area;
            RectT<float> coords;
            m_pSprite->CutRect(r, *entry.texture, area, coords);
            if (!area.Contains(point)) {
                continue;
            }
            // The point moves from picture to atlas coordinates by the rectangle's offset.
            const PointT<int> atlasPoint(r.left + point.x - r.x, r.top + point.y - r.y);
            // An atlas smaller than its rectangles (the placeholder of a missing one) has no
            // pixel there to tell: the rectangle is hit where it is drawn.
            return atlasPoint.x >= mask->GetWidth() || atlasPoint.y >= mask->GetHeight() ||
                   mask->IsOpaque(0, atlasPoint);
        }
    }
    return false;
}

void GetBlendSourceRects(const PackedSprite & sprite, RectT<int> & rect, std::vector<BlendSourceRect> & out)
{
    // The rectangle covers the whole sprite; one blend source is appended per packed rectangle,
    // and out is not cleared first.
    rect = RectT<int>(0, 0, sprite.GetWidth(), sprite.GetHeight());
    const PackedImageRects & rects = *sprite.m_pRects;
    for (const PackedSprite::AtlasEntry & entry : sprite.m_Entries) {
        const auto index = static_cast<unsigned>(entry.atlasIndex);
        if (index >= rects.GetAtlasCount()) {
            continue;
        }
        for (const PackedImageRect & r : rects.GetRects(index)) {
            BlendSourceRect blend;
            sprite.CutRect(r, *entry.texture, blend.rect, blend.coords);
            blend.texture = entry.texture;
            out.push_back(blend);
        }
    }
}

} // namespace zyn
