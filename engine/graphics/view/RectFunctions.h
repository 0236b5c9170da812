#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"

namespace zyn {

// The largest rectangle of aspect width : height centred in rect.
RectT<float> FitRectKeepingAspect(const RectT<float> & rect, float width, float height);

// A float rectangle on whole units: floor(v + 0.5) for every edge.
RectT<int> RoundRect(const RectT<float> & rect);

// Maps a point or rectangle linearly from one rectangle onto another.
PointT<float> MapPointBetweenRects(const PointT<float> & point, const RectT<float> & from, const RectT<float> & to);
RectT<float> MapRectBetweenRects(const RectT<float> & rect, const RectT<float> & from, const RectT<float> & to);

} // namespace zyn
