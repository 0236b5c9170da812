/*
 * Builds and queries the hit mask of a location image. The constructor fixes the mask's origin and
 * size from the layer's Mask layer, the override or the layer itself. When a mask picture is
 * available it loads it, which makes the mask complete. Otherwise LocImage adds the sprites'
 * opaque masks through AddPiece. HitTest turns a location point into mask pixels and tests a
 * square the size of the touch area against the pieces.
 */
#include "game/locations/LocImageMask.h"

#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/view/RectFunctions.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/PlatformWildcard.h"
#include "game/locations/LocLayer.h"
#include "game/locations/PictureMask.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

// Points farther out than this from the mask cannot hit it, and stay far from the limits of
// int when converted.
const float c_MaxMaskDistance = 1.0e8f;

int ReadTouchArea()
{
    // The key depends on the platform, so each platform can have its own touch area; the default 1
    // tests a single pixel.
    const std::string key = "TouchArea_" + zyn::PlatformIdString(zyn::PlatformId(true));
    // A square of no side would never hit anything.
    return std::max(1, zyn::EasySettings("project/GameParameters")->GetInt(key, 1));
}

bool ToMaskCoordinate(float value, int & out)
{
    // The negated comparison also rejects NaN. The cast truncates toward zero, so both -0.5 and
    // 0.5 become 0.
    if (!(std::fabs(value) < c_MaxMaskDistance)) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

} // namespace

LocImageMask::LocImageMask(const LocLayer * maskLayerOverride, LocLayer & layer) : m_TouchArea(ReadTouchArea())
{
    const LocLayer * maskLayer = layer.FindMaskLayer();
    const zyn::RectT<float> rect =
        maskLayer ? maskLayer->GetRect() : (maskLayerOverride ? maskLayerOverride->GetRect() : layer.GetRect());
    m_Origin = rect.GetTopLeft();
    // The size is truncated to whole pixels.
    m_Width = static_cast<int>(rect.GetWidth());
    m_Height = static_cast<int>(rect.GetHeight());
    m_Bounds = zyn::RectT<int>(0, 0, m_Width, m_Height);

    const LocLayer * pictureLayer = maskLayer ? maskLayer : maskLayerOverride;
    if (pictureLayer) {
        AddImageFile(*pictureLayer, pictureLayer->GetOwnSource());
    } else if (!layer.GetAutoMaskSource().empty()) {
        AddImageFile(layer, layer.GetAutoMaskSource());
    } else {
        return;
    }
    m_Complete = true;
}

void LocImageMask::AddPiece(const zyn::RectT<float> & drawn, zyn::ImageMask & mask)
{
    if (m_Complete) {
        return;
    }
    // The piece is shifted into mask coordinates and rounded. Example: a drawn left of 125 with an
    // origin x of 100 gives a piece left of 25.
    const zyn::RectT<int> piece = zyn::RoundRect(drawn.Offset(zyn::PointT<float>(-m_Origin.x, -m_Origin.y)));
    m_PieceRects.push_back(piece);
    m_PieceMasks.emplace_back(&mask);
    m_Bounds = m_Bounds.Union(piece);
}

void LocImageMask::AddImageFile(const LocLayer & layer, const std::string & path)
{
    zyn::RefCounterPtr<zyn::Image> image;
    try {
        const zyn::ResourceLocator locator(path);
        if (!zyn::ResourceLoader::Instance().Image().LoadImageEx(locator, image)) {
            zyn::Exception::ThrowResourceNotFoundException(locator.GetLocatorString());
        }
    } catch (const zyn::Exception & e) {
        zyn::ExceptionStream() << "Mask cannot be created. Layer '" << layer.GetName(true) << "'. "
                               << "Exception: " << e.GetErrorMessage() << zyn::ExceptionStreamEnd;
    }
    // The picture sits at the origin at its own pixel size; it is not stretched to the rectangle.
    m_PieceRects.emplace_back(0, 0, image->GetWidth(), image->GetHeight());
    m_PieceMasks.push_back(MakePictureMask(*image));
}

bool LocImageMask::HitTest(const zyn::PointT<float> & point) const
{
    int x = 0;
    int y = 0;
    if (!ToMaskCoordinate(point.x - m_Origin.x, x) || !ToMaskCoordinate(point.y - m_Origin.y, y)) {
        return false;
    }
    // Example: touch area 5 gives half 2, and the square runs from x - 2 to x + 3. An even area of
    // 4 also gives half 2, and so the same square.
    const int half = m_TouchArea / 2;
    const zyn::RectT<int> square(x - half, y - half, x + half + 1, y + half + 1);
    zyn::RectT<int> inside;
    if (!square.Intersect(m_Bounds, inside)) {
        return false;
    }
    // Walks from the last piece added back to the first. Any piece that is hit returns true, so
    // the order does not change the answer.
    for (std::size_t i = m_PieceRects.size(); i-- > 0;) {
        const zyn::RectT<int> & piece = m_PieceRects[i];
        zyn::RectT<int> common;
        if (!square.Intersect(piece, common)) {
            continue;
        }
        // The square is moved into the piece's own pixel frame before its mask is asked.
        if (m_PieceMasks[i]->IsMaskIntersects(square.Offset(zyn::PointT<int>(-piece.left, -piece.top)))) {
            return true;
        }
    }
    return false;
}

} // namespace TarnelCore
