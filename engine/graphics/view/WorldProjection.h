#pragma once

#include "engine/graphics/view/CoordConv.h"
#include "engine/graphics/view/Viewport.h"
#include "engine/graphics/view/WorldView.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class GraphicsWindow;
class SettingsNode;
class WorldProjection;

class WorldProjectionEventSink {
public:
    virtual ~WorldProjectionEventSink() = default;
    // flags: c_ProjectionViewChanged and/or c_ProjectionViewportChanged.
    virtual void OnWorldProjectionChanged(WorldProjection &, unsigned) {}
};

constexpr unsigned c_ProjectionViewChanged = 1;
constexpr unsigned c_ProjectionViewportChanged = 2;

// Ties world units to the window: the view says which part of the world is visible, the
// viewport where it is shown. The last mapping is cached per window size until the view,
// the viewport or a parent projection changes.
class WorldProjection : public virtual RefCounter,
                        public EventSourceT<WorldProjectionEventSink>,
                        private WorldViewEventSink,
                        private ViewportEventSink,
                        private WorldProjectionEventSink {
public:
    explicit WorldProjection(const WorldView & view);
    explicit WorldProjection(const RectT<float> & world);
    // The window-sized world.
    explicit WorldProjection(const GraphicsWindow & window);
    // The world and ratio mode of a settings node such as the framework's "GameWorld":
    // "Width" and "Height" (1024 x 768; each from 1 to c_MaxWorldSize, else the default, named
    // in the log), "KeepAspectRatio" (empty: "scale") and, when the child
    // "AspectRatioParams" is there, the window mode's limits and fallback.
    explicit WorldProjection(const SettingsNode & settings);

    static constexpr int c_MaxWorldSize = 100000;
    // Copies view and viewport, the parent reference included; no sinks.
    WorldProjection(const WorldProjection & other);
    WorldProjection & operator=(const WorldProjection &) = delete;
    ~WorldProjection() override;

    const WorldView & GetWorldView() const { return m_View; }
    WorldView & GetWorldView() { return m_View; }
    const Viewport & GetViewport() const { return m_Viewport; }
    Viewport & GetViewport() { return m_Viewport; }
    const RectT<float> & GetWorldRect() const { return m_View.GetWorldRect(); }
    RectT<float> GetViewRect() const { return m_View.GetViewRect(); }

    // After a failure the outputs hold the rectangles of the last success, or zeros.
    bool GetMapRects(const PointT<int> & windowSize, RectT<float> * world, RectT<float> * window);
    // The mapping for the window's video-mode size; the unit converter when there is none.
    CoordConv GetCoordConv(const GraphicsWindow & window);
    CoordConv GetCoordConv(const PointT<int> & windowSize);

private:
    void Subscribe();
    void FollowParent();
    void Changed(unsigned flags);
    void OnWorldViewChanged(WorldView &) override;
    void OnViewportChanged(Viewport &) override;
    void OnWorldProjectionChanged(WorldProjection &, unsigned) override;

    WorldView m_View;
    Viewport m_Viewport;
    PointT<int> m_CachedSize;
    RectT<float> m_CachedWorld;
    RectT<float> m_CachedWindow;
    // The parent this projection listens to; the viewport holds the reference.
    WorldProjection * m_pListenedParent = nullptr;
};

// A copy of parent that shows exactly the clip rectangle of the parent's world at the place
// where the parent shows it.
void MakeClipProjection(WorldProjection & parent, const RectT<float> & clip, RefCounterPtr<WorldProjection> & out);

} // namespace zyn
