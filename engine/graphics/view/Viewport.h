#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Viewport;
class WorldProjection;
class WorldView;

// How a view is fitted into its window area when the aspect ratios differ.
enum class e_ViewportRatio : int {
    Scale = 0,   // "scale": stretched to the whole area
    Stripes = 1, // "stripes": the area shrinks to the view's aspect, centred
    Cut = 2,     // "cut": the view shrinks to the area's aspect, centred
    CutX = 3,    // "cutx": as cut, for left and right only
    CutY = 4,    // "cuty": as cut, for top and bottom only
    Window = 5,  // "window": one world unit per pixel while the sizes are close enough
};

// Exact and case-sensitive; any other text gives Scale.
e_ViewportRatio StringToViewportRatio(const std::string & text);
// Any other value gives "scale".
std::string ViewportRatioToString(e_ViewportRatio ratio);

class ViewportEventSink {
public:
    virtual ~ViewportEventSink() = default;
    virtual void OnViewportChanged(Viewport &) {}
};

// Where in the window a view is shown (a fraction of the window, or a rectangle in the world
// of a parent projection) and how a difference of aspect ratio is resolved.
class Viewport : public EventSourceT<ViewportEventSink> {
public:
    explicit Viewport(e_ViewportRatio ratio = e_ViewportRatio::Scale);
    // A copy has every field of the original (the parent reference too) but no sinks.
    Viewport(const Viewport & other);
    Viewport & operator=(const Viewport & other) = delete;
    ~Viewport();

    void SetRatioMode(e_ViewportRatio ratio) { m_Ratio = ratio; }
    e_ViewportRatio GetRatioMode() const { return m_Ratio; }

    void SetWindowModeParams(bool limit, const PointT<float> & anchor, float maxWidthDifference,
                             float maxHeightDifference, e_ViewportRatio fallback);
    // Each out-pointer may be null.
    void GetWindowModeParams(bool * limit, PointT<float> * anchor, float * maxWidthDifference,
                             float * maxHeightDifference, e_ViewportRatio * fallback) const;

    void SetViewportToFullWindow();
    // A fraction of the window: left, top, right, bottom of its width and height.
    void SetViewport(const RectT<float> & windowFraction);
    // A rectangle in the world of a parent projection; holds a reference to the parent.
    void SetViewport(WorldProjection & parent, const RectT<float> & parentRect);

    bool IsWindowRelative() const { return m_WindowRelative; }
    WorldProjection * GetParentProjection() const { return m_pParent.Get(); }

    // The world rectangle really visible and the window rectangle it fills for a window of
    // the given size; false when nothing is visible. Outputs are written only on success and
    // either may be null.
    bool GetMapRects(const WorldView & view, const PointT<int> & windowSize, RectT<float> * world,
                     RectT<float> * window) const;

private:
    void AdjustByRatio(e_ViewportRatio ratio, RectT<float> & world, RectT<float> & target) const;
    void SignalChanged();

    e_ViewportRatio m_Ratio;
    bool m_WindowRelative = true;
    RectT<float> m_WindowFraction;
    RefCounterPtr<WorldProjection> m_pParent;
    RectT<float> m_ParentRect;
    bool m_LimitViewToWindowDifference = true;
    float m_MaxWidthDifference = 0.3f;
    float m_MaxHeightDifference = 0.2f;
    e_ViewportRatio m_Fallback = e_ViewportRatio::Cut;
    PointT<float> m_Anchor;
};

} // namespace zyn
