#pragma once

#include "engine/graphics/pictures/ImageMask.h"
#include "engine/graphics/renderer/SharedBatcher.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/sprites/AtlasLoader.h"
#include "engine/graphics/sprites/CapableSprite.h"
#include "engine/graphics/sprites/PackedImageRects.h"
#include "engine/graphics/sprites/SpriteBlend.h"

#include <memory>
#include <vector>

namespace zyn {

class Renderer;

// One packed picture drawn as a sprite: its rectangles lie in one or more atlas textures,
// and for each atlas a list of quads, prepared once, reassembles the picture. Each frame
// only moves the quads to the placement and culls them against the visible area, so all
// quads of an atlas go to the batcher in one call.
class PackedSprite : public CapableSprite {
public:
    // traits are the atlas textures' (screens pass WithOpaqueMask when they hit-test).
    // Loading errors of the atlas loader propagate.
    PackedSprite(Renderer & renderer, PackedImageRects & rects, AtlasLoader & loader, int traits,
                 bool keepSourceImages);
    PackedSprite(const PackedSprite & other);
    PackedSprite & operator=(const PackedSprite & other);

    // rects, when not null, receives the rectangles; images, when not null, receives each
    // kept atlas image at its atlas number (grown with nulls as needed).
    void GetPackedSource(RefCounterPtr<PackedImageRects> * rects, std::vector<RefCounterPtr<Image>> * images) const;
    void ReleaseSourceImages();

    void Render() override;

    int GetWidth() const override { return m_pRects->GetImageWidth(); }
    int GetHeight() const override { return m_pRects->GetImageHeight(); }
    void SetClipRect(const RectT<int> & rect) override;
    const RectT<int> & GetClipRect() const override { return m_ClipRect; }
    // True when every atlas texture has an opaque mask.
    bool GetOpaqueMask(RefCounterPtr<ImageMask> & mask) const override;

    // The hit mask over the atlas textures' masks, in picture pixels.
    class OpaqueMask : public ImageMask {
    public:
        explicit OpaqueMask(const PackedSprite & sprite) : m_pSprite(&sprite) {}
        bool IsMaskPixel(const PointT<int> & point) const override;

    private:
        RefCounterPtr<const PackedSprite> m_pSprite;
    };

    struct AtlasEntry {
        int atlasIndex = 0;
        RefCounterPtr<Texture> texture;
        RefCounterPtr<Image> image;
        // Four vertices a rectangle: bottom-left, top-left, top-right, bottom-right.
        std::vector<SpriteVertex> quads;
        std::vector<SpriteVertex> drawBuffer;
    };
    const std::vector<AtlasEntry> & GetAtlasEntries() const { return m_Entries; }

private:
    void CreateAtlases(const PackedImageRects & rects, AtlasLoader & loader, int traits, bool keep);
    void PrepareVertices(const PackedImageRects & rects, const RectT<int> & clip);
    // The picture area of a rectangle cut to the clip, and its texture coordinates.
    void CutRect(const PackedImageRect & r, const Texture & texture, RectT<int> & area, RectT<float> & coords) const;
    void GetViewArea(RectT<float> & area);
    static bool IsInViewArea(const RectT<float> & area, const RectT<float> & rect);
    static bool IsInViewArea(const RectT<float> & area, const SpriteVertex * quad);

    Renderer * m_pRenderer;
    std::unique_ptr<SharedBatcher> m_pBatcher;
    RefCounterPtr<PackedImageRects> m_pRects;
    RectT<int> m_ClipRect;
    std::vector<AtlasEntry> m_Entries;

    friend void GetBlendSourceRects(const PackedSprite & sprite, RectT<int> & rect, std::vector<BlendSourceRect> & out);
};

// The packed sprite's rectangles for a cross-fade, cut to its clip rectangle.
void GetBlendSourceRects(const PackedSprite & sprite, RectT<int> & rect, std::vector<BlendSourceRect> & out);

} // namespace zyn
