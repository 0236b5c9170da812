#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

// A hit mask over pixel coordinates.
class ImageMask : public virtual RefCounter {
public:
    virtual bool IsMaskPixel(const PointT<int> & p) const = 0;
    // True when any point of the rectangle is a mask pixel; false for an empty rectangle.
    virtual bool IsMaskIntersects(const RectT<int> & rect) const;
};

} // namespace zyn
