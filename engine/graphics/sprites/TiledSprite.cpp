/*
 * Splits an image into overlapping texture tiles and draws them as one sprite. CheckTileSize and
 * BoundTileCount fix a power-of-two tile size, and CutSide divides each side into spans.
 * CreateTiles makes one tile per row and column span, with a one-pixel border of image pixels
 * around its clip, and stores the tile's offset in the image as its term-0 position. Clipping,
 * masks and blend source rectangles all read that offset. Render copies the sprite's combined
 * alpha, colour, rotation and scaling into each tile, draws it in place or as scrolled copies,
 * then restores the offset.
 */
#include "engine/graphics/sprites/TiledSprite.h"

#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/ImageTilesLoaderFromImage.h"
#include "engine/runtime/PowerOfTwo.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// Tiles smaller than this could not advance once their borders are taken off.
constexpr int c_SmallestTile = 4;

int RoundHalfUp(float v)
{
    // Halves always round upward: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int>(std::floor(v + 0.5f));
}

PointT<int> TileOffset(const Sprite & tile)
{
    const PointT<float> & offset = tile.Placement().GetPositionTerm(e_ValueTerm::Term0);
    return PointT<int>(RoundHalfUp(offset.x), RoundHalfUp(offset.y));
}

} // namespace

TiledSprite::TiledSprite(Renderer & renderer, const ImageTilesLoader & loader, int traits, int minimumTileSize,
                         int tileSize, bool keepSourceImage)
    : m_pRenderer(&renderer),
      m_MinimumTileSize(CheckTileSize(renderer, minimumTileSize)),
      m_TileSize(CheckTileSize(renderer, tileSize)),
      m_Traits(traits),
      m_Width(loader.GetImageWidth()),
      m_Height(loader.GetImageHeight()),
      m_ClipRect(0, 0, m_Width, m_Height)
{
    // The tile size may grow here, before any tile is cut.
    BoundTileCount(m_Width, m_Height);
    CreateTiles(loader, m_Tiles, m_TileClipRects);
    if (keepSourceImage) {
        // GetSourceImage is called through a non-const loader, hence the cast.
        m_pSourceImage = const_cast<ImageTilesLoader &>(loader).GetSourceImage();
    }
}

TiledSprite::TiledSprite(Renderer & renderer, Image & image, int traits, int minimumTileSize, int tileSize,
                         bool keepSourceImage)
    : TiledSprite(renderer, *RefCounterPtr<ImageTilesLoader>(new impl::ImageTilesLoaderFromImage(renderer, image)),
                  traits, minimumTileSize, tileSize, false)
{
    if (keepSourceImage) {
        m_pSourceImage = &image;
    }
}

int TiledSprite::CheckTileSize(Renderer & renderer, int size)
{
    // The largest power of two not above the renderer's texture limit.
    const int largest = PowerOfTwoAtMost(renderer.GetGraphicFactory().GetMaxTextureSize());
    const int wanted = size < 1 ? largest : PowerOfTwoAtLeast(size);
    // Example: 100 becomes 128, is clamped to the largest size and raised to at least
    // c_SmallestTile; a size below 1 asks for the largest.
    return std::max(std::min(wanted, largest), c_SmallestTile);
}

void TiledSprite::AdjustTileSize(int & size, int remaining) const
{
    // The size is halved while larger than what is left, then doubled once if still below the
    // minimum and not covering the rest. With 256, 40 left and a minimum of 64, this gives 32 and
    // then 64; CutSide clamps the end.
    while (size > remaining) {
        size /= 2;
    }
    if (size < remaining && size < m_MinimumTileSize) {
        size *= 2;
    }
}

std::vector<std::pair<int, int>> TiledSprite::CutSide(int length) const
{
    std::vector<std::pair<int, int>> cuts;
    int size = m_TileSize;
    // A span stops 1 pixel short at the first tile and 2 short elsewhere, so the span plus its
    // borders fits the tile size. With length 300 and size 128, the spans are 0..127 and 127..253
    // (areas 0..128 and 126..254), then 253..300 at size 64.
    for (int begin = 0; begin < length;) {
        AdjustTileSize(size, length - begin);
        int end = std::min(begin + size, length);
        if (end < length) {
            end -= begin == 0 ? 1 : 2;
        }
        cuts.emplace_back(begin, end);
        begin = end;
    }
    return cuts;
}

void TiledSprite::BoundTileCount(int width, int height)
{
    const int largest = CheckTileSize(*m_pRenderer, 0);
    // The size is doubled until rows times columns fit c_MostTiles or the largest size is reached;
    // it never shrinks, so a size grown for an earlier image carries over.
    while (m_TileSize < largest && CutSide(width).size() * CutSide(height).size() > c_MostTiles) {
        m_TileSize *= 2;
    }
}

void TiledSprite::CreateTiles(const ImageTilesLoader & loader, std::vector<RefCounterPtr<Sprite>> & tiles,
                              std::vector<RectT<int>> & clipRects) const
{
    const int width = loader.GetImageWidth();
    const int height = loader.GetImageHeight();
    const std::vector<std::pair<int, int>> columns = CutSide(width);
    for (const std::pair<int, int> & row : CutSide(height)) {
        for (const std::pair<int, int> & column : columns) {
            // The area reaches one pixel past the span on each side, clamped to the image, giving
            // the tile neighbouring pixels outside its clip.
            RectT<int> area(std::max(column.first - 1, 0), std::max(row.first - 1, 0),
                            std::min(column.second + 1, width), std::min(row.second + 1, height));
            // An empty area, as for an image without pixels, is replaced by the default rectangle.
            if (area.IsEmpty()) {
                area = RectT<int>();
            }
            RefCounterPtr<Sprite> tile;
            loader.CreateTileSprite(area, m_Traits, tile);
            tile->Placement().SetPosition(static_cast<float>(area.left), static_cast<float>(area.top),
                                          e_ValueTerm::Term0);
            // The clip is the span in the tile's own pixels: area left 126 and column 127..253
            // give clip 1..127.
            const RectT<int> clip(column.first - area.left, row.first - area.top, column.second - area.left,
                                  row.second - area.top);
            tile->SetClipRect(clip);
            tiles.push_back(tile);
            clipRects.push_back(clip);
        }
    }
}

void TiledSprite::SetImage(const ImageTilesLoader & loader)
{
    BoundTileCount(loader.GetImageWidth(), loader.GetImageHeight());
    std::vector<RefCounterPtr<Sprite>> tiles;
    std::vector<RectT<int>> clipRects;
    CreateTiles(loader, tiles, clipRects);
    // The new tiles are built in locals and swapped in, so the old tiles stay in place until the
    // new set exists.
    m_Tiles.swap(tiles);
    m_TileClipRects.swap(clipRects);
    m_Width = loader.GetImageWidth();
    m_Height = loader.GetImageHeight();
    m_ClipRect = RectT<int>(0, 0, m_Width, m_Height);
}

void TiledSprite::SetSpriteSize(const PointT<int> & size)
{
    // Only the reported size and the clip change; the tiles stay as they were cut.
    m_Width = size.x;
    m_Height = size.y;
    SetClipRect(RectT<int>(0, 0, m_Width, m_Height));
}

void TiledSprite::AnimateScroll(float speedX, float speedY, float time)
{
    // The offset is summed in double, so a long scroll keeps its precision.
    m_Scroll.x += static_cast<double>(speedX) * time;
    m_Scroll.y += static_cast<double>(speedY) * time;
}

void TiledSprite::SetClipRect(const RectT<int> & rect)
{
    m_ClipRect = rect;
    for (std::size_t i = 0; i < m_Tiles.size(); ++i) {
        const PointT<int> offset = TileOffset(*m_Tiles[i]);
        RectT<int> clip;
        // The sprite clip is moved into the tile's frame by its offset and narrowed to the tile's
        // own clip.
        rect.Offset(PointT<int>(-offset.x, -offset.y)).Intersect(m_TileClipRects[i], clip);
        m_Tiles[i]->SetClipRect(clip);
    }
}

bool TiledSprite::GetOpaqueMask(RefCounterPtr<ImageMask> & mask) const
{
    // The mask stops at the first tile that has none and is marked incomplete, but it is handed
    // out either way.
    RefCounterPtr<TiledSpriteOpaqueMask> tiled(new TiledSpriteOpaqueMask());
    for (const RefCounterPtr<Sprite> & tile : m_Tiles) {
        RefCounterPtr<ImageMask> tileMask;
        if (!tile->GetOpaqueMask(tileMask)) {
            tiled->SetIncomplete();
            break;
        }
        const PointT<int> offset = TileOffset(*tile);
        // Each tile's mask is placed at the tile's rounded offset and covers the tile's size.
        tiled->AddTile(RectT<int>(offset, PointT<int>(tile->GetWidth(), tile->GetHeight())), *tileMask);
    }
    mask = tiled.Get();
    return tiled->IsComplete();
}

RectT<float> TiledSprite::GetPlacementRect(bool full) const
{
    return m_Terms.GetPlacementRect(Placement(), static_cast<float>(m_Width), static_cast<float>(m_Height), full);
}

void TiledSprite::SetColor(const Color & color, e_EnvColorMode mode)
{
    m_Color = color;
    m_ColorMode = mode;
}

void TiledSprite::SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination)
{
    for (const RefCounterPtr<Sprite> & tile : m_Tiles) {
        tile->SetDrawBlendMode(op, source, destination);
    }
}

void TiledSprite::GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const
{
    // With no tiles the defaults are reported.
    if (m_Tiles.empty()) {
        GetDefaultDrawBlendMode(op, source, destination);
        return;
    }
    m_Tiles.front()->GetDrawBlendMode(op, source, destination);
}

void TiledSprite::SetInterpolation(e_Interpolation interpolation)
{
    for (const RefCounterPtr<Sprite> & tile : m_Tiles) {
        tile->SetInterpolation(interpolation);
    }
}

e_Interpolation TiledSprite::GetInterpolation() const
{
    return m_Tiles.empty() ? c_DefaultInterpolation : m_Tiles.front()->GetInterpolation();
}

void TiledSprite::Render()
{
    for (const RefCounterPtr<Sprite> & tile : m_Tiles) {
        RenderTile(*tile);
    }
    UpdateZPosition(*m_pRenderer);
}

void TiledSprite::RenderTile(Sprite & tile)
{
    // Every tile setting is overwritten from the sprite on each render, so a change made on a tile
    // directly is replaced.
    tile.Placement().SetMaintainIntegerPosition(Placement().GetMaintainIntegerPosition());
    tile.SetAlpha(m_Terms.GetAlpha(e_ValueTerm::Combined), e_ValueTerm::Term0);
    tile.SetColor(m_Color, m_ColorMode);
    tile.SetRotationAngle(m_Terms.GetRotationAngle(e_ValueTerm::Combined), e_ValueTerm::Term0);
    const PointT<float> scaling = m_Terms.GetScaling(e_ValueTerm::Combined);
    tile.SetScaling(scaling.x, scaling.y, e_ValueTerm::Term0);
    if (m_Scroll == PointT<double>()) {
        RenderTileNormal(tile);
    } else {
        RenderTileWithScroll(tile);
    }
}

void TiledSprite::RenderTileNormal(Sprite & tile)
{
    const float width = static_cast<float>(m_Width);
    const float height = static_cast<float>(m_Height);
    const PointT<float> offset = tile.Placement().GetPositionTerm(e_ValueTerm::Term0);
    const float tileWidth = static_cast<float>(tile.GetWidth());
    const float tileHeight = static_cast<float>(tile.GetHeight());
    // The translation moves the tile to the sprite's top-left, while its term-0 position keeps its
    // offset in the image.
    tile.Placement().SetTranslation(Placement().GetTopLeft(width, height, true), e_ValueTerm::Term0);
    const PointT<float> scaling = m_Terms.GetScaling(e_ValueTerm::Combined);
    if (scaling.x != 1.0f || scaling.y != 1.0f) {
        const PointT<float> & center = Placement().GetCenter();
        // The sprite centre is expressed as a fraction of this tile so all tiles scale about one
        // point. With width 300 and centre 0.5, a tile at 126 that is 128 wide gets (150 - 126) /
        // 128, about 0.19.
        tile.Placement().SetCenter((center.x * width - offset.x) / tileWidth, (center.y * height - offset.y) / tileHeight);
        tile.Placement().SetPosition(center.x * width, center.y * height, e_ValueTerm::Term0);
    }
    if (m_Terms.GetRotationAngle(e_ValueTerm::Combined) != 0.0f) {
        // The rotation centre is converted to this tile's fractions in the same way.
        tile.SetRotationCenter((m_RotationCenter.x * width - offset.x) / tileWidth,
                               (m_RotationCenter.y * height - offset.y) / tileHeight);
    }
    tile.Render();
    // The tile's centre and position are put back so offsets read elsewhere stay true.
    tile.Placement().SetCenter(0.0f, 0.0f);
    tile.Placement().SetPosition(offset, e_ValueTerm::Term0);
}

void TiledSprite::RenderTileWithScroll(Sprite & tile)
{
    // A sprite without area has no place for copies: nothing is drawn.
    if (m_Width <= 0 || m_Height <= 0) {
        return;
    }
    const double width = m_Width;
    const double height = m_Height;
    const PointT<float> offset = tile.Placement().GetPositionTerm(e_ValueTerm::Term0);
    const PointT<float> topLeft = Placement().GetTopLeft(static_cast<float>(width), static_cast<float>(height), true);
    // Where copy 0 of the tile lands, pulled back by the scroll offset.
    const double baseX = topLeft.x + offset.x - m_Scroll.x;
    const double baseY = topLeft.y + offset.y - m_Scroll.y;
    const RectT<float> scaled = tile.GetScaledRect(true);
    // The copies of the tile that overlap the sprite's own rectangle.
    const auto range = [](double scroll, double origin, double base, double scaledSize, double size, int & first,
                          int & end) {
        if (scroll == 0.0) {
            first = 0;
            end = 1;
            return;
        }
        // first is the first copy whose far edge passes origin, and end is the first copy starting
        // at or beyond origin plus size. With width 100, origin 0, base -30 and scaled width 50,
        // that gives 0 and 2, so copies land at -30 and 70.
        first = static_cast<int>(std::floor((origin - (scaledSize + base)) / size)) + 1;
        end = static_cast<int>(std::ceil((origin + size - base) / size));
    };
    int firstX = 0;
    int endX = 0;
    int firstY = 0;
    int endY = 0;
    range(m_Scroll.x, topLeft.x, baseX, scaled.GetWidth(), width, firstX, endX);
    range(m_Scroll.y, topLeft.y, baseY, scaled.GetHeight(), height, firstY, endY);
    // The translation is cleared because each copy's position is absolute.
    tile.Placement().SetTranslation(0.0f, 0.0f, e_ValueTerm::Term0);
    for (int i = firstX; i < endX; ++i) {
        for (int j = firstY; j < endY; ++j) {
            // The copies repeat every sprite width and height.
            tile.Placement().SetPosition(static_cast<float>(i * width + baseX), static_cast<float>(j * height + baseY),
                                         e_ValueTerm::Term0);
            tile.Render();
        }
    }
    // The centre and offset are restored as after a normal draw.
    tile.Placement().SetCenter(0.0f, 0.0f);
    tile.Placement().SetPosition(offset, e_ValueTerm::Term0);
}

void CreateTiledSprite(Renderer & renderer, const std::string & fileName, int traits, RefCounterPtr<TiledSprite> & out)
{
    RefCounterPtr<Image> image(new Image());
    ImageLoader::Instance().LoadImageFromFile(fileName, *image);
    // Minimum tile size 64, tile size 0 for the largest size, and the source image is not kept.
    out = new TiledSprite(renderer, *image, traits, 64, 0, false);
}

void GetBlendSourceRects(const TiledSprite & sprite, RectT<int> & rect, std::vector<BlendSourceRect> & out)
{
    // The output rect covers the whole sprite from the origin.
    rect = RectT<int>(0, 0, sprite.GetWidth(), sprite.GetHeight());
    for (const RefCounterPtr<Sprite> & tile : sprite.GetTiles()) {
        RectT<float> quad;
        BlendSourceRect entry;
        tile->GetTextureRects(quad, entry.coords);
        const PointT<float> & offset = tile->Placement().GetPositionTerm(e_ValueTerm::Term0);
        // The tile's texture quad is moved by the tile's offset and rounded to whole pixels.
        const int left = RoundHalfUp(quad.left + offset.x);
        const int top = RoundHalfUp(quad.top + offset.y);
        entry.rect = RectT<int>(left, top, left + RoundHalfUp(quad.GetWidth()), top + RoundHalfUp(quad.GetHeight()));
        entry.texture = &tile->GetTexture();
        // The piece is the tile's frame index.
        entry.piece = tile->GetFrameIndex();
        out.push_back(entry);
    }
}

void TiledSpriteOpaqueMask::AddTile(const RectT<int> & rect, ImageMask & mask)
{
    m_Rects.push_back(rect);
    m_Masks.push_back(&mask);
}

bool TiledSpriteOpaqueMask::IsMaskPixel(const PointT<int> & point) const
{
    // Where tile rectangles overlap at their borders, the earliest tile added answers; a point
    // outside every tile is not a mask pixel.
    for (std::size_t i = 0; i < m_Rects.size(); ++i) {
        if (m_Rects[i].Contains(point)) {
            // The point is converted to the tile's own pixels before its mask is asked.
            return m_Masks[i]->IsMaskPixel(point - m_Rects[i].GetTopLeft());
        }
    }
    return false;
}

} // namespace zyn
