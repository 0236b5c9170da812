#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"

namespace zyn {

class GraphicsWindow;
class WorldView;

class WorldViewEventSink {
public:
    virtual ~WorldViewEventSink() = default;
    virtual void OnWorldViewChanged(WorldView &) {}
};

// Which part of the world is visible: a view size at zoom 1, a centre, a scrolling shift and
// a zoom. Every setter of the view signals OnWorldViewChanged after the change.
class WorldView : public EventSourceT<WorldViewEventSink> {
public:
    explicit WorldView(const RectT<float> & world);
    // The world (0, 0, width, height) of the window's current video mode.
    explicit WorldView(const GraphicsWindow & window);
    // A copy has every field of the original but no sinks.
    WorldView(const WorldView & other);
    // Copies every field, keeps the sinks and signals the change.
    WorldView & operator=(const WorldView & other);

    void SetWorldRect(const RectT<float> & world);
    const RectT<float> & GetWorldRect() const { return m_World; }

    void SetViewWholeWorld();
    void SetViewRect(const RectT<float> & rect);
    RectT<float> GetViewRect() const;

    void SetViewSize(const PointT<float> & size);
    const PointT<float> & GetViewSize() const { return m_ViewSize; }
    // Also resets the shift.
    void SetViewCenter(const PointT<float> & center);
    // The centre plus the shift.
    PointT<float> GetViewCenter() const { return m_ViewCenter + m_ViewShift; }
    void SetViewShift(const PointT<float> & shift);
    const PointT<float> & GetViewShift() const { return m_ViewShift; }
    void SetViewZoom(float zoom);
    float GetViewZoom() const { return m_Zoom; }
    // The smallest part of the world width that may be shown.
    void SetViewZoomLimits(float limit) { m_ZoomLimit = limit; }
    float GetViewZoomLimits() const { return m_ZoomLimit; }
    // At zoom exactly 1 the view rectangle's corner is rounded to whole units.
    void SetMaintainIntegerPosition(bool maintain) { m_MaintainIntegerPosition = maintain; }
    bool GetMaintainIntegerPosition() const { return m_MaintainIntegerPosition; }

    // Keeps the zoom within bounds and the view inside the world; true when nothing changed.
    // Neither signals.
    bool CheckViewSize();
    bool CheckViewPosition();

    // Maps a world point linearly from the world rectangle onto rect.
    PointT<float> MapWorldPointToRect(const PointT<float> & point, const RectT<float> & rect) const;

private:
    void SignalChanged();

    RectT<float> m_World;
    PointT<float> m_ViewSize;
    PointT<float> m_ViewCenter;
    PointT<float> m_ViewShift;
    float m_Zoom = 1.0f;
    float m_ZoomLimit = 0.05f;
    bool m_MaintainIntegerPosition = true;
};

} // namespace zyn
