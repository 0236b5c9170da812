/*
 * Declares the types on the touch path. TouchInfo pairs a hit-test record with a phase,
 * TouchInputEventSink receives batches, TouchInputEventFilter gates them, and TouchInputEventRelay
 * applies a filter between two event sources. TouchInput owns a protected source and a relay that
 * is that source's sink, keeps the last batch, and exposes the relay as its public source.
 */
#pragma once

#include "engine/shell/MouseInput.h"

#include <vector>

namespace zyn {

// Began, Moved and Stationary count as down in TouchInfo::IsTouchDown; Ended and Cancelled do not.
enum class e_TouchPhase : int {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Cancelled = 4,
};

// One touch point: the point starts a MouseHitTestInfo that FireTouches later has filled in by the
// hit test.
class TouchInfo {
public:
    TouchInfo(const PointT<int> & point, e_TouchPhase phase) : m_HitTest(point), m_Phase(phase) {}

    e_TouchPhase GetTouchPhase() const { return m_Phase; }
    bool IsTouchDown() const { return m_Phase == e_TouchPhase::Began || m_Phase == e_TouchPhase::Moved ||
                                      m_Phase == e_TouchPhase::Stationary; }
    const MouseHitTestInfo & GetHitTestInfo() const { return m_HitTest; }
    // The non-const overload lets FireTouches pass the record to HitTestImpl for filling.
    MouseHitTestInfo & GetHitTestInfo() { return m_HitTest; }

private:
    MouseHitTestInfo m_HitTest;
    e_TouchPhase m_Phase;
};

// Answers whether a touch is in the phase it holds.
class TouchInPhase {
public:
    explicit TouchInPhase(e_TouchPhase phase) : m_Phase(phase) {}
    bool operator()(const TouchInfo & touch) const { return touch.GetTouchPhase() == m_Phase; }

private:
    e_TouchPhase m_Phase;
};

class TouchInput;

// Each handler does nothing by default, so a sink overrides only the events it needs.
class TouchInputEventSink {
public:
    virtual ~TouchInputEventSink() = default;
    virtual void OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> &) {}
    virtual void OnTouchesEnded(TouchInput &, const std::vector<TouchInfo> &) {}
    virtual void OnTouchesMoved(TouchInput &, const std::vector<TouchInfo> &) {}
    virtual void OnTouchesCancelled(TouchInput &, const std::vector<TouchInfo> &) {}
    virtual void OnTouchHitTest(TouchInput &, MouseHitTestInfo *) {}
};

// Decides which touch events a relay passes on; every event defers to AdmitAnyTouchEvent.
class TouchInputEventFilter {
public:
    virtual bool AdmitAnyTouchEvent() const { return true; }
    virtual bool AdmitTouchesBegan(TouchInput &, const std::vector<TouchInfo> &) { return AdmitAnyTouchEvent(); }
    virtual bool AdmitTouchesEnded(TouchInput &, const std::vector<TouchInfo> &) { return AdmitAnyTouchEvent(); }
    virtual bool AdmitTouchesMoved(TouchInput &, const std::vector<TouchInfo> &) { return AdmitAnyTouchEvent(); }
    virtual bool AdmitTouchesCancelled(TouchInput &, const std::vector<TouchInfo> &) { return AdmitAnyTouchEvent(); }
    virtual bool AdmitTouchHitTest(TouchInput &, MouseHitTestInfo *) { return AdmitAnyTouchEvent(); }

protected:
    // Protected and non-virtual, so a filter cannot be destroyed through this type; the relay only
    // points to it and never owns it.
    ~TouchInputEventFilter() = default;
};

// Receives events as a sink and signals the admitted ones again to its own sinks.
class TouchInputEventRelay : public TouchInputEventSink, public EventSourceT<TouchInputEventSink> {
public:
    explicit TouchInputEventRelay(TouchInputEventFilter * filter = nullptr) : m_pFilter(filter) {}

    // Replaces any filter already set; passing nullptr lets every event through.
    void SetRelayFilter(TouchInputEventFilter * filter) { m_pFilter = filter; }
    void RemoveRelayFilter(TouchInputEventFilter * filter);

    void OnTouchesBegan(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchesEnded(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchesMoved(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchesCancelled(TouchInput & touch, const std::vector<TouchInfo> & touches) override;
    void OnTouchHitTest(TouchInput & touch, MouseHitTestInfo * info) override;

private:
    // Not owned; it must outlive its use by the relay or be removed first.
    TouchInputEventFilter * m_pFilter;
};

// The touches of one window. Touches that begin or move also move the mouse position.
class TouchInput {
public:
    explicit TouchInput(MouseInput & mouse);
    ~TouchInput();
    TouchInput(const TouchInput &) = delete;
    TouchInput & operator=(const TouchInput &) = delete;

    // Sinks added here get only the events the filter admits.
    const EventSourceT<TouchInputEventSink> & GetEventSource() const { return m_Relay; }
    EventSourceT<TouchInputEventSink> & GetEventSource() { return m_Relay; }
    // Only const access is given; sinks of this source get every event, whatever the filter.
    const EventSourceT<TouchInputEventSink> & GetProtectedEventSource() const { return m_Protected; }

    void SetTouchEventFilter(TouchInputEventFilter * filter) { m_Relay.SetRelayFilter(filter); }
    void RemoveTouchEventFilter(TouchInputEventFilter * filter) { m_Relay.RemoveRelayFilter(filter); }

    // The last non-empty batch, with its hit-test results filled in.
    const std::vector<TouchInfo> & GetTouchesInfo() const { return m_Touches; }
    bool IsTouchDown() const;

    ObjectZPosition HitTest(const PointT<int> & point);
    // Signals OnTouchHitTest through the protected source, so protected sinks always see it and
    // public sinks see it only if the filter admits it.
    void HitTestImpl(MouseHitTestInfo & info);

    void FireTouchesBegan(const std::vector<TouchInfo> & touches);
    void FireTouchesMoved(const std::vector<TouchInfo> & touches);
    void FireTouchesEnded(const std::vector<TouchInfo> & touches);
    void FireTouchesCancelled(const std::vector<TouchInfo> & touches);

private:
    using Handler = void (TouchInputEventSink::*)(TouchInput &, const std::vector<TouchInfo> &);
    // movingPhase names the phase whose touches move the mouse when movesMouse is set.
    void FireTouches(const std::vector<TouchInfo> & touches, Handler handler, e_TouchPhase movingPhase,
        bool movesMouse);

    MouseInput & m_Mouse;
    std::vector<TouchInfo> m_Touches;
    // Declared before m_Relay, so it already exists when the constructor adds the relay as its
    // sink.
    EventSourceT<TouchInputEventSink> m_Protected;
    TouchInputEventRelay m_Relay;
};

} // namespace zyn
