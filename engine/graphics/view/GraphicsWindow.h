#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class GraphicsWindow;

class GraphicsWindowEventSink {
public:
    virtual ~GraphicsWindowEventSink() = default;
    // The window's video mode changed.
    virtual void OnGraphicsWindowModeChanged(GraphicsWindow &) {}
};

// What the graphics layer needs of the window it draws into: the size of its current video
// mode and word when that mode changes. The engine's window implements it (it signals the
// graphics events from its own mode-change event).
class GraphicsWindow : public virtual RefCounter {
public:
    virtual ~GraphicsWindow() = default;

    // Width and height of the current video mode.
    virtual PointT<int> GetVideoModeSize() const = 0;

    const EventSourceT<GraphicsWindowEventSink> & GraphicsEvents() const { return m_GraphicsEvents; }

protected:
    void SignalGraphicsModeChanged() { m_GraphicsEvents.Signal(&GraphicsWindowEventSink::OnGraphicsWindowModeChanged, *this); }

private:
    EventSourceT<GraphicsWindowEventSink> m_GraphicsEvents;
};

} // namespace zyn
