/*
 * Each conversion maps linearly between the world and window rectangles through
 * MapPointBetweenRects or MapRectBetweenRects, with the integer forms converting to or from float
 * around that, so both directions share one mapping.
 */
#include "engine/graphics/view/CoordConv.h"

#include "engine/graphics/view/RectFunctions.h"

namespace zyn {

// Both rectangles are (0,0)-(1,1), so the mapping is the identity.
CoordConv::CoordConv() : m_World(0.0f, 0.0f, 1.0f, 1.0f), m_Window(0.0f, 0.0f, 1.0f, 1.0f) {}

CoordConv::CoordConv(const RectT<float> & world, const RectT<float> & window) : m_World(world), m_Window(window) {}

PointT<float> CoordConv::WindowToWorld(const PointT<int> & point) const
{
    return WindowFloatToWorld(PointT<float>(static_cast<float>(point.x), static_cast<float>(point.y)));
}

PointT<float> CoordConv::WindowFloatToWorld(const PointT<float> & point) const
{
    // For a window of (0,0,800,400) onto a world of (0,0,100,50), window point (400,100) gives
    // (50,12.5); the source rectangle's width and height are divisors.
    return MapPointBetweenRects(point, m_Window, m_World);
}

RectT<float> CoordConv::WindowToWorld(const RectT<int> & rect) const
{
    return WindowFloatToWorld(RectT<float>(static_cast<float>(rect.left), static_cast<float>(rect.top),
                                           static_cast<float>(rect.right), static_cast<float>(rect.bottom)));
}

RectT<float> CoordConv::WindowFloatToWorld(const RectT<float> & rect) const
{
    return MapRectBetweenRects(rect, m_Window, m_World);
}

PointT<int> CoordConv::WorldToWindow(const PointT<float> & point) const
{
    const PointT<float> window = WorldToWindowFloat(point);
    // static_cast truncates toward zero, so -0.7 gives 0 and 3.9 gives 3.
    return PointT<int>(static_cast<int>(window.x), static_cast<int>(window.y));
}

PointT<float> CoordConv::WorldToWindowFloat(const PointT<float> & point) const
{
    return MapPointBetweenRects(point, m_World, m_Window);
}

RectT<int> CoordConv::WorldToWindow(const RectT<float> & rect) const
{
    const RectT<float> window = WorldToWindowFloat(rect);
    return RectT<int>(static_cast<int>(window.left), static_cast<int>(window.top), static_cast<int>(window.right),
                      static_cast<int>(window.bottom));
}

RectT<float> CoordConv::WorldToWindowFloat(const RectT<float> & rect) const
{
    return MapRectBetweenRects(rect, m_World, m_Window);
}

} // namespace zyn
