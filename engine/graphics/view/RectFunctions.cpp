/*
 * Rectangle helpers for aspect fitting, rounding and linear mapping between rectangles.
 */
#include "engine/graphics/view/RectFunctions.h"

#include <algorithm>
#include <cmath>

namespace zyn {

RectT<float> FitRectKeepingAspect(const RectT<float> & rect, float width, float height)
{
    // The smaller scale factor keeps the whole shape inside: a rect of 800x600 with aspect 16:9
    // gives scale 50, so 800x450 placed at top 75.
    const float scale = std::min(rect.GetWidth() / width, rect.GetHeight() / height);
    const float fittedWidth = width * scale;
    const float fittedHeight = height * scale;
    const float left = rect.left + (rect.GetWidth() - fittedWidth) / 2;
    const float top = rect.top + (rect.GetHeight() - fittedHeight) / 2;
    return RectT<float>(left, top, left + fittedWidth, top + fittedHeight);
}

RectT<int> RoundRect(const RectT<float> & rect)
{
    // Halves round upward: 2.5 gives 3 and -2.5 gives -2.
    auto round = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
    return RectT<int>(round(rect.left), round(rect.top), round(rect.right), round(rect.bottom));
}

PointT<float> MapPointBetweenRects(const PointT<float> & point, const RectT<float> & from, const RectT<float> & to)
{
    // On each axis the point's fraction across from is multiplied by the size of to; from needs
    // nonzero width and height.
    return PointT<float>(to.left + (point.x - from.left) / from.GetWidth() * to.GetWidth(),
                         to.top + (point.y - from.top) / from.GetHeight() * to.GetHeight());
}

RectT<float> MapRectBetweenRects(const RectT<float> & rect, const RectT<float> & from, const RectT<float> & to)
{
    // Corners map separately, so a target with swapped edges flips the rectangle.
    const PointT<float> topLeft = MapPointBetweenRects(PointT<float>(rect.left, rect.top), from, to);
    const PointT<float> bottomRight = MapPointBetweenRects(PointT<float>(rect.right, rect.bottom), from, to);
    return RectT<float>(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

} // namespace zyn
