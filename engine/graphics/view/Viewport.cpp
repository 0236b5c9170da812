/*
 * Resolves where a view lands in the window. GetMapRects first builds a target rectangle, either
 * from a fraction of the window size or by mapping a rectangle of the parent projection's world
 * through that parent's own mapping. AdjustByRatio then reconciles the aspect ratios of view and
 * target, and the result is clipped to the window and mapped back into the world. The placement
 * setters signal sinks so that listening projections drop their cached mapping. Ratio names are
 * parsed and printed through one table whose order matches the enum values.
 */
#include "engine/graphics/view/Viewport.h"

#include "engine/graphics/view/RectFunctions.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/graphics/view/WorldView.h"

#include <cmath>

namespace zyn {
namespace {

// Indexed by the e_ViewportRatio value, so the order here must follow the enum.
const char * const c_RatioNames[] = {"scale", "stripes", "cut", "cutx", "cuty", "window"};
constexpr int c_RatioCount = 6;

} // namespace

e_ViewportRatio StringToViewportRatio(const std::string & text)
{
    for (int i = 0; i < c_RatioCount; ++i) {
        if (text == c_RatioNames[i]) {
            return static_cast<e_ViewportRatio>(i);
        }
    }
    return e_ViewportRatio::Scale;
}

std::string ViewportRatioToString(e_ViewportRatio ratio)
{
    const int index = static_cast<int>(ratio);
    return index >= 0 && index < c_RatioCount ? c_RatioNames[index] : c_RatioNames[0];
}

// By default the view fills the whole window and the window mode anchors at the centre.
Viewport::Viewport(e_ViewportRatio ratio)
    : m_Ratio(ratio), m_WindowFraction(0.0f, 0.0f, 1.0f, 1.0f), m_Anchor(0.5f, 0.5f)
{
}

Viewport::Viewport(const Viewport & other)
    : EventSourceT<ViewportEventSink>(),
      m_Ratio(other.m_Ratio),
      m_WindowRelative(other.m_WindowRelative),
      m_WindowFraction(other.m_WindowFraction),
      m_pParent(other.m_pParent),
      m_ParentRect(other.m_ParentRect),
      m_LimitViewToWindowDifference(other.m_LimitViewToWindowDifference),
      m_MaxWidthDifference(other.m_MaxWidthDifference),
      m_MaxHeightDifference(other.m_MaxHeightDifference),
      m_Fallback(other.m_Fallback),
      m_Anchor(other.m_Anchor)
{
}

Viewport::~Viewport() = default;

void Viewport::SetWindowModeParams(bool limit, const PointT<float> & anchor, float maxWidthDifference,
                                   float maxHeightDifference, e_ViewportRatio fallback)
{
    // Only stores the values; no change is signalled.
    m_LimitViewToWindowDifference = limit;
    m_Anchor = anchor;
    m_MaxWidthDifference = maxWidthDifference;
    m_MaxHeightDifference = maxHeightDifference;
    m_Fallback = fallback;
}

void Viewport::GetWindowModeParams(bool * limit, PointT<float> * anchor, float * maxWidthDifference,
                                   float * maxHeightDifference, e_ViewportRatio * fallback) const
{
    if (limit) {
        *limit = m_LimitViewToWindowDifference;
    }
    if (anchor) {
        *anchor = m_Anchor;
    }
    if (maxWidthDifference) {
        *maxWidthDifference = m_MaxWidthDifference;
    }
    if (maxHeightDifference) {
        *maxHeightDifference = m_MaxHeightDifference;
    }
    if (fallback) {
        *fallback = m_Fallback;
    }
}

void Viewport::SetViewportToFullWindow()
{
    SetViewport(RectT<float>(0.0f, 0.0f, 1.0f, 1.0f));
}

void Viewport::SetViewport(const RectT<float> & windowFraction)
{
    m_WindowRelative = true;
    m_WindowFraction = windowFraction;
    // Dropping the parent releases the reference that parent-relative mode held.
    m_pParent.Reset();
    SignalChanged();
}

void Viewport::SetViewport(WorldProjection & parent, const RectT<float> & parentRect)
{
    m_WindowRelative = false;
    m_pParent = &parent;
    m_ParentRect = parentRect;
    SignalChanged();
}

bool Viewport::GetMapRects(const WorldView & view, const PointT<int> & windowSize, RectT<float> * world,
                           RectT<float> * window) const
{
    // An empty or negative window size shows nothing.
    if (windowSize.x <= 0 || windowSize.y <= 0) {
        return false;
    }
    const auto width = static_cast<float>(windowSize.x);
    const auto height = static_cast<float>(windowSize.y);
    RectT<float> worldRect = view.GetViewRect();
    RectT<float> target;
    if (m_WindowRelative) {
        if (worldRect.GetWidth() <= 0 || worldRect.GetHeight() <= 0) {
            return false;
        }
        // For example the fraction (0, 0, 0.5, 1) of an 800 x 600 window gives the target (0, 0,
        // 400, 600).
        target = RectT<float>(m_WindowFraction.left * width, m_WindowFraction.top * height,
                              m_WindowFraction.right * width, m_WindowFraction.bottom * height);
    } else {
        RectT<float> parentWorld;
        RectT<float> parentWindow;
        if (!m_pParent || !m_pParent->GetMapRects(windowSize, &parentWorld, &parentWindow)) {
            return false;
        }
        // The parent rectangle is in the parent's world units; mapping it from the parent's
        // visible world onto the parent's window rectangle gives the pixels it covers.
        target = MapRectBetweenRects(m_ParentRect, parentWorld, parentWindow);
    }
    // May shrink either rectangle, or replace the world by a target-sized one, before clipping.
    AdjustByRatio(m_Ratio, worldRect, target);
    RectT<float> clip;
    if (!target.Intersect(RectT<float>(0.0f, 0.0f, width, height), clip)) {
        return false;
    }
    // Clipping may cut off part of the target, so only the matching part of the adjusted world is
    // reported.
    if (world) {
        *world = MapRectBetweenRects(clip, target, worldRect);
    }
    if (window) {
        *window = clip;
    }
    return true;
}

void Viewport::AdjustByRatio(e_ViewportRatio ratio, RectT<float> & world, RectT<float> & target) const
{
    switch (ratio) {
    // Stripes and Cut each shrink one rectangle to the aspect of the other; CutX and CutY take
    // only the horizontal or only the vertical edges of that fit.
    case e_ViewportRatio::Stripes:
        target = FitRectKeepingAspect(target, world.GetWidth(), world.GetHeight());
        return;
    case e_ViewportRatio::Cut:
        world = FitRectKeepingAspect(world, target.GetWidth(), target.GetHeight());
        return;
    case e_ViewportRatio::CutX: {
        const RectT<float> fitted = FitRectKeepingAspect(world, target.GetWidth(), target.GetHeight());
        world.left = fitted.left;
        world.right = fitted.right;
        return;
    }
    case e_ViewportRatio::CutY: {
        const RectT<float> fitted = FitRectKeepingAspect(world, target.GetWidth(), target.GetHeight());
        world.top = fitted.top;
        world.bottom = fitted.bottom;
        return;
    }
    case e_ViewportRatio::Window:
        break;
    // Scale, and any unknown value, leaves both rectangles alone, so the view is stretched over
    // the target.
    default:
        return;
    }
    // Window mode measures the relative size difference against the world: a 1024-wide world in an
    // 800-wide target gives 224 / 1024, about 0.22, under the default limit of 0.3.
    if (m_LimitViewToWindowDifference) {
        const float dx = std::fabs((world.GetWidth() - target.GetWidth()) / world.GetWidth());
        const float dy = std::fabs((world.GetHeight() - target.GetHeight()) / world.GetHeight());
        // Reaching either limit hands both rectangles to the fallback mode.
        if (dx >= m_MaxWidthDifference || dy >= m_MaxHeightDifference) {
            // A fallback of window (or scale) would recurse or do nothing: both leave the rectangles.
            if (m_Fallback != e_ViewportRatio::Window) {
                AdjustByRatio(m_Fallback, world, target);
            }
            return;
        }
    }
    // The world becomes a target-sized rectangle placed so that the world's anchor point lines up
    // with the target's anchor point, floored to whole units: world (0, 0, 1024, 768), target (0,
    // 0, 800, 600) and anchor (0.5, 0.5) give offsets 112 and 84 and the world (112, 84, 912,
    // 684).
    const float ox = std::floor((world.left + world.GetWidth() * m_Anchor.x) - (target.left + target.GetWidth() * m_Anchor.x));
    const float oy = std::floor((world.top + world.GetHeight() * m_Anchor.y) - (target.top + target.GetHeight() * m_Anchor.y));
    world = RectT<float>(target.left + ox, target.top + oy, target.right + ox, target.bottom + oy);
}

void Viewport::SignalChanged()
{
    Signal(&ViewportEventSink::OnViewportChanged, *this);
}

} // namespace zyn
