/*
 * Delivers a window's touch events. Each Fire call stores the batch, moves the mouse for touches
 * that begin or move, hit-tests every touch and then signals the batch through m_Protected.
 * m_Relay is one sink of m_Protected and passes an event on to its own sinks only when no filter
 * is set or the filter admits it. Listeners on GetEventSource therefore see filtered events, while
 * those on the protected source see all of them.
 */
#include "engine/shell/TouchInput.h"

#include <algorithm>

namespace zyn {

void TouchInputEventRelay::RemoveRelayFilter(TouchInputEventFilter * filter)
{
    // Clears the filter only when it is the one currently set, so a filter that was already
    // replaced cannot remove its successor.
    if (m_pFilter == filter) {
        m_pFilter = nullptr;
    }
}

void TouchInputEventRelay::OnTouchesBegan(TouchInput & touch, const std::vector<TouchInfo> & touches)
{
    // With no filter every event passes; the same test guards each handler below.
    if (!m_pFilter || m_pFilter->AdmitTouchesBegan(touch, touches)) {
        Signal(&TouchInputEventSink::OnTouchesBegan, touch, touches);
    }
}

void TouchInputEventRelay::OnTouchesEnded(TouchInput & touch, const std::vector<TouchInfo> & touches)
{
    if (!m_pFilter || m_pFilter->AdmitTouchesEnded(touch, touches)) {
        Signal(&TouchInputEventSink::OnTouchesEnded, touch, touches);
    }
}

void TouchInputEventRelay::OnTouchesMoved(TouchInput & touch, const std::vector<TouchInfo> & touches)
{
    if (!m_pFilter || m_pFilter->AdmitTouchesMoved(touch, touches)) {
        Signal(&TouchInputEventSink::OnTouchesMoved, touch, touches);
    }
}

void TouchInputEventRelay::OnTouchesCancelled(TouchInput & touch, const std::vector<TouchInfo> & touches)
{
    if (!m_pFilter || m_pFilter->AdmitTouchesCancelled(touch, touches)) {
        Signal(&TouchInputEventSink::OnTouchesCancelled, touch, touches);
    }
}

void TouchInputEventRelay::OnTouchHitTest(TouchInput & touch, MouseHitTestInfo * info)
{
    if (!m_pFilter || m_pFilter->AdmitTouchHitTest(touch, info)) {
        Signal(&TouchInputEventSink::OnTouchHitTest, touch, info);
    }
}

TouchInput::TouchInput(MouseInput & mouse) : m_Mouse(mouse)
{
    m_Protected.AddSink(m_Relay);
}

TouchInput::~TouchInput()
{
    // Unhooks m_Relay in the destructor body, before either member is destroyed.
    m_Protected.RemoveSink(m_Relay);
}

bool TouchInput::IsTouchDown() const
{
    // True while any touch of the last non-empty batch is Began, Moved or Stationary.
    return std::any_of(m_Touches.begin(), m_Touches.end(), [](const TouchInfo & t) { return t.IsTouchDown(); });
}

ObjectZPosition TouchInput::HitTest(const PointT<int> & point)
{
    // Sinks fill in the z position through the pointer they get with OnTouchHitTest.
    MouseHitTestInfo info(point);
    HitTestImpl(info);
    return info.GetZPosition();
}

void TouchInput::HitTestImpl(MouseHitTestInfo & info)
{
    m_Protected.Signal(&TouchInputEventSink::OnTouchHitTest, *this, &info);
}

void TouchInput::FireTouchesBegan(const std::vector<TouchInfo> & touches)
{
    FireTouches(touches, &TouchInputEventSink::OnTouchesBegan, e_TouchPhase::Began, true);
}

void TouchInput::FireTouchesMoved(const std::vector<TouchInfo> & touches)
{
    FireTouches(touches, &TouchInputEventSink::OnTouchesMoved, e_TouchPhase::Moved, true);
}

void TouchInput::FireTouchesEnded(const std::vector<TouchInfo> & touches)
{
    FireTouches(touches, &TouchInputEventSink::OnTouchesEnded, e_TouchPhase::Ended, false);
}

void TouchInput::FireTouchesCancelled(const std::vector<TouchInfo> & touches)
{
    FireTouches(touches, &TouchInputEventSink::OnTouchesCancelled, e_TouchPhase::Cancelled, false);
}

void TouchInput::FireTouches(const std::vector<TouchInfo> & touches, Handler handler, e_TouchPhase movingPhase,
    bool movesMouse)
{
    // An empty batch keeps the previous m_Touches and signals nothing.
    if (touches.empty()) {
        return;
    }
    m_Touches = touches;
    for (TouchInfo & touch : m_Touches) {
        // Only Began and Moved batches move the mouse, and only for touches in that same phase, so
        // a Stationary touch in a Moved batch does not move it.
        if (movesMouse && touch.GetTouchPhase() == movingPhase) {
            m_Mouse.SetMousePosition(touch.GetHitTestInfo().GetMousePosition());
        }
        // Hit-tests the stored copy, so the results travel with m_Touches to the handlers.
        HitTestImpl(touch.GetHitTestInfo());
    }
    m_Protected.Signal(handler, *this, m_Touches);
}

} // namespace zyn
