#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"

namespace zyn {

// Converts points and rectangles between window pixels and world units with one linear
// mapping. Conversions to integers truncate toward zero.
class CoordConv {
public:
    // The unit converter: coordinates pass unchanged.
    CoordConv();
    CoordConv(const RectT<float> & world, const RectT<float> & window);

    PointT<float> WindowToWorld(const PointT<int> & point) const;
    PointT<float> WindowFloatToWorld(const PointT<float> & point) const;
    RectT<float> WindowToWorld(const RectT<int> & rect) const;
    RectT<float> WindowFloatToWorld(const RectT<float> & rect) const;

    PointT<int> WorldToWindow(const PointT<float> & point) const;
    PointT<float> WorldToWindowFloat(const PointT<float> & point) const;
    RectT<int> WorldToWindow(const RectT<float> & rect) const;
    RectT<float> WorldToWindowFloat(const RectT<float> & rect) const;

    const RectT<float> & GetWorldRect() const { return m_World; }
    const RectT<float> & GetWindowRect() const { return m_Window; }

private:
    RectT<float> m_World;
    RectT<float> m_Window;
};

} // namespace zyn
