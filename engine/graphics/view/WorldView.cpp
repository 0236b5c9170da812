/*
 * Keeps the visible part of a world rectangle as a size, centre, shift and zoom, and derives the
 * view rectangle from them on demand. Each setter stores its values and notifies sinks through
 * SignalChanged. CheckViewSize and CheckViewPosition correct zoom and shift so the view stays
 * within the world and report whether anything had to change; the checks themselves do not signal.
 */
#include "engine/graphics/view/WorldView.h"

#include "engine/graphics/view/GraphicsWindow.h"
#include "engine/graphics/view/RectFunctions.h"

#include <algorithm>
#include <cmath>

namespace zyn {

WorldView::WorldView(const RectT<float> & world) : m_World(world)
{
    // A new view shows the whole world; no sink can be attached yet when it signals.
    SetViewWholeWorld();
}

WorldView::WorldView(const GraphicsWindow & window)
    : WorldView(RectT<float>(PointT<float>(), PointT<float>(static_cast<float>(window.GetVideoModeSize().x),
                                                            static_cast<float>(window.GetVideoModeSize().y))))
{
}

WorldView::WorldView(const WorldView & other)
    : EventSourceT<WorldViewEventSink>(),
      m_World(other.m_World),
      m_ViewSize(other.m_ViewSize),
      m_ViewCenter(other.m_ViewCenter),
      m_ViewShift(other.m_ViewShift),
      m_Zoom(other.m_Zoom),
      m_ZoomLimit(other.m_ZoomLimit),
      m_MaintainIntegerPosition(other.m_MaintainIntegerPosition)
{
}

WorldView & WorldView::operator=(const WorldView & other)
{
    if (this == &other) {
        return *this;
    }
    m_World = other.m_World;
    m_ViewSize = other.m_ViewSize;
    m_ViewCenter = other.m_ViewCenter;
    m_ViewShift = other.m_ViewShift;
    m_Zoom = other.m_Zoom;
    m_ZoomLimit = other.m_ZoomLimit;
    m_MaintainIntegerPosition = other.m_MaintainIntegerPosition;
    // This object's own sinks are kept and told of the new state; a self-assignment changes and
    // signals nothing.
    SignalChanged();
    return *this;
}

void WorldView::SetWorldRect(const RectT<float> & world)
{
    m_World = world;
    SetViewWholeWorld();
}

void WorldView::SetViewWholeWorld()
{
    m_ViewSize = m_World.GetSize();
    m_ViewCenter = m_World.GetCenter();
    m_Zoom = 1.0f;
    m_ViewShift = PointT<float>();
    SignalChanged();
}

void WorldView::SetViewRect(const RectT<float> & rect)
{
    // Only the view moves; the world rectangle stays.
    m_ViewSize = rect.GetSize();
    m_ViewCenter = rect.GetCenter();
    m_Zoom = 1.0f;
    m_ViewShift = PointT<float>();
    SignalChanged();
}

RectT<float> WorldView::GetViewRect() const
{
    // Zoom divides the size: 800 x 600 at zoom 2 shows 400 x 300 around the shifted centre.
    const float width = m_ViewSize.x / m_Zoom;
    const float height = m_ViewSize.y / m_Zoom;
    float x = m_ViewCenter.x + m_ViewShift.x - width / 2;
    float y = m_ViewCenter.y + m_ViewShift.y - height / 2;
    // Only at zoom 1 is the corner rounded to the nearest whole unit, e.g. 99.5 to 100; the width
    // and height are never rounded.
    if (m_MaintainIntegerPosition && m_Zoom == 1.0f) {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return RectT<float>(x, y, x + width, y + height);
}

void WorldView::SetViewSize(const PointT<float> & size)
{
    m_ViewSize = size;
    SignalChanged();
}

void WorldView::SetViewCenter(const PointT<float> & center)
{
    m_ViewCenter = center;
    // A new centre discards the shift that CheckViewPosition or SetViewShift set.
    m_ViewShift = PointT<float>();
    SignalChanged();
}

void WorldView::SetViewShift(const PointT<float> & shift)
{
    m_ViewShift = shift;
    SignalChanged();
}

void WorldView::SetViewZoom(float zoom)
{
    m_Zoom = zoom;
    SignalChanged();
}

bool WorldView::CheckViewSize()
{
    const RectT<float> view = GetViewRect();
    const float viewWidth = view.GetWidth();
    const float worldWidth = m_World.GetWidth();
    const float worldHeight = m_World.GetHeight();
    const float oldZoom = m_Zoom;
    if (worldWidth < viewWidth || worldHeight < view.GetHeight()) {
        // A view bigger than the world in either axis is zoomed until both fit: a 2000 x 1000 view
        // over a 1000 x 1000 world gets zoom 2 and shows 1000 x 500.
        m_Zoom = std::max(m_ViewSize.x / worldWidth, m_ViewSize.y / worldHeight);
    }
    if (viewWidth < worldWidth * m_ZoomLimit) {
        // A view narrower than the zoom limit allows is zoomed out to exactly worldWidth times
        // m_ZoomLimit; this runs after the first rule and wins over it.
        m_Zoom = m_ViewSize.x / (worldWidth * m_ZoomLimit);
    }
    // Called before the comparison so the position is corrected even when the zoom changed.
    const bool positionKept = CheckViewPosition();
    return positionKept && m_Zoom == oldZoom;
}

bool WorldView::CheckViewPosition()
{
    const float halfWidth = m_ViewSize.x / m_Zoom / 2;
    const float halfHeight = m_ViewSize.y / m_Zoom / 2;
    bool unchanged = true;
    auto keepInside = [&](float low, float high, float center, float half, float & shift) {
        // World left 0, centre 100 and half width 150 put the left edge at -50, so the shift
        // becomes 50 and the view spans 0 to 300.
        if (low > center + shift - half) {
            shift = low + half - center;
            unchanged = false;
        }
        // When the view is wider than the world this rule wins and aligns the far edges.
        if (high < center + shift + half) {
            shift = high - half - center;
            unchanged = false;
        }
    };
    keepInside(m_World.left, m_World.right, m_ViewCenter.x, halfWidth, m_ViewShift.x);
    keepInside(m_World.top, m_World.bottom, m_ViewCenter.y, halfHeight, m_ViewShift.y);
    return unchanged;
}

PointT<float> WorldView::MapWorldPointToRect(const PointT<float> & point, const RectT<float> & rect) const
{
    // Maps from the whole world rectangle, not from the view rectangle.
    return MapPointBetweenRects(point, m_World, rect);
}

void WorldView::SignalChanged()
{
    Signal(&WorldViewEventSink::OnWorldViewChanged, *this);
}

} // namespace zyn
