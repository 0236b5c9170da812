/*
 * Tests rectangles against a mask by scanning every pixel with IsMaskPixel, row by row, stopping
 * at the first hit.
 */
#include "engine/graphics/pictures/ImageMask.h"

namespace zyn {

bool ImageMask::IsMaskIntersects(const RectT<int> & rect) const
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (IsMaskPixel(PointT<int>(x, y))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace zyn
