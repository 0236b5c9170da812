#pragma once

#include "engine/graphics/drawables/SpriteTerms.h"
#include "engine/graphics/pictures/ImageMask.h"
#include "engine/graphics/sprites/ImageTilesLoader.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteBase.h"
#include "engine/graphics/sprites/SpriteBlend.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zyn {

class Renderer;

// A picture larger than a device texture, or one that scrolls endlessly, drawn as a grid of
// sprites. Every tile but the last of a row or column is a power of two in size and holds a
// one-pixel border of its neighbours' pixels, so that filtering shows no seam; its clip
// rectangle hides the border.
class TiledSprite : public SpriteBase {
public:
    // Each tile costs a texture and a draw a frame: a tile size that would cut the picture
    // into more tiles than this is doubled until it does not (or is the largest).
    static constexpr std::size_t c_MostTiles = 1024;

    // Tile sizes go through CheckTileSize; 0 asks for the largest.
    TiledSprite(Renderer & renderer, const ImageTilesLoader & loader, int traits, int minimumTileSize, int tileSize,
                bool keepSourceImage);
    TiledSprite(Renderer & renderer, Image & image, int traits, int minimumTileSize, int tileSize,
                bool keepSourceImage);
    // Shares the renderer, the source image and the tile sprites.
    TiledSprite(const TiledSprite & other) = default;
    TiledSprite & operator=(const TiledSprite &) = delete;

    // The factory's largest texture side rounded down to a power of two when size is below
    // 1; otherwise size rounded up to a power of two, at most that side. Never below 4, so
    // that every tile advances over the picture.
    static int CheckTileSize(Renderer & renderer, int size);
    // Halves size while it exceeds remaining, then doubles it once when it is below both the
    // remaining length and the minimum tile size.
    void AdjustTileSize(int & size, int remaining) const;

    // The size of the tiles away from the picture's right and bottom edges.
    int GetTileSize() const { return m_TileSize; }

    // Rebuilds the tiles; on failure the old tiles stay.
    void SetImage(const ImageTilesLoader & loader);
    // Shows the top-left part of the given size; the tiles are not rebuilt.
    void SetSpriteSize(const PointT<int> & size);
    Image * GetSourceImage() const { return m_pSourceImage.Get(); }
    void ReleaseSourceImage() { m_pSourceImage.Reset(); }
    const std::vector<RefCounterPtr<Sprite>> & GetTiles() const { return m_Tiles; }

    // In picture pixels; not wrapped.
    void SetContentsScroll(double x, double y) { m_Scroll = PointT<double>(x, y); }
    const PointT<double> & GetContentsScroll() const { return m_Scroll; }
    void AnimateScroll(float speedX, float speedY, float time);

    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    void SetClipRect(const RectT<int> & rect) override;
    const RectT<int> & GetClipRect() const override { return m_ClipRect; }
    // True only when every tile has a mask.
    bool GetOpaqueMask(RefCounterPtr<ImageMask> & mask) const override;

    RectT<float> GetPlacementRect(bool full) const override;
    void SetScaling(float x, float y, e_ValueTerm term) override { m_Terms.SetScaling(x, y, term); }
    PointT<float> GetScaling(e_ValueTerm term) const override { return m_Terms.GetScaling(term); }
    void SetRotationCenter(float x, float y) override { m_RotationCenter = PointT<float>(x, y); }
    PointT<float> GetRotationCenter() const override { return m_RotationCenter; }
    void SetRotationAngle(float angle, e_ValueTerm term) override { m_Terms.SetRotationAngle(angle, term); }
    float GetRotationAngle(e_ValueTerm term) const override { return m_Terms.GetRotationAngle(term); }
    void SetAlpha(float alpha, e_ValueTerm term) override { m_Terms.SetAlpha(alpha, term); }
    float GetAlpha(e_ValueTerm term) const override { return m_Terms.GetAlpha(term); }
    void SetColor(const Color & color, e_EnvColorMode mode) override;
    Color GetColor() const override { return m_Color; }
    e_EnvColorMode GetColorMode() const override { return m_ColorMode; }
    void SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination) override;
    // The first tile's; a picture without tiles answers the defaults.
    void GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const override;
    void SetInterpolation(e_Interpolation interpolation) override;
    e_Interpolation GetInterpolation() const override;
    void Render() override;

private:
    // Where the tiles along a side of the length begin and end, borders left out.
    std::vector<std::pair<int, int>> CutSide(int length) const;
    // Raises the tile size until the picture has at most c_MostTiles tiles.
    void BoundTileCount(int width, int height);
    void CreateTiles(const ImageTilesLoader & loader, std::vector<RefCounterPtr<Sprite>> & tiles,
                     std::vector<RectT<int>> & clipRects) const;
    void RenderTile(Sprite & tile);
    void RenderTileNormal(Sprite & tile);
    void RenderTileWithScroll(Sprite & tile);

    RefCounterPtr<Renderer> m_pRenderer;
    int m_MinimumTileSize = 0;
    int m_TileSize = 0;
    int m_Traits = 0;
    int m_Width = 0;
    int m_Height = 0;
    SpriteTerms m_Terms;
    PointT<float> m_RotationCenter;
    Color m_Color = Color::White();
    e_EnvColorMode m_ColorMode = e_EnvColorMode::Multiply;
    PointT<double> m_Scroll;
    RectT<int> m_ClipRect;
    RefCounterPtr<Image> m_pSourceImage;
    std::vector<RefCounterPtr<Sprite>> m_Tiles;
    std::vector<RectT<int>> m_TileClipRects;
};

// Loads the file and tiles it with tiles of at most the largest texture side and at least
// 64 pixels. Loading errors propagate.
void CreateTiledSprite(Renderer & renderer, const std::string & fileName, int traits, RefCounterPtr<TiledSprite> & out);

// A tiled sprite's rectangles for a cross-fade: rect becomes the sprite's size; one entry a
// tile, moved to the tile's place and rounded to whole pixels.
void GetBlendSourceRects(const TiledSprite & sprite, RectT<int> & rect, std::vector<BlendSourceRect> & out);

// The hit mask of a tiled sprite: the tiles' masks at their places in the picture.
class TiledSpriteOpaqueMask : public ImageMask {
public:
    void AddTile(const RectT<int> & rect, ImageMask & mask);
    void SetIncomplete() { m_Complete = false; }
    bool IsComplete() const { return m_Complete; }
    bool IsMaskPixel(const PointT<int> & point) const override;

private:
    std::vector<RectT<int>> m_Rects;
    std::vector<RefCounterPtr<ImageMask>> m_Masks;
    bool m_Complete = true;
};

} // namespace zyn
