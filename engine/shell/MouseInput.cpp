/*
 * Tracks one window's pointer and turns raw enter, move, leave and button events into signals on
 * the protected source. Each signal carries a hit test gathered from the OnMouseHitTest listeners
 * at the pointer's position. The relay, subscribed at construction, passes on what its optional
 * filter admits to the public source. Buttons and moves count only while the pointer is inside.
 */
#include "engine/shell/MouseInput.h"

namespace zyn {

void MouseHitTestInfo::SetHitTest(const ObjectZPosition & z, const std::string & name, const std::string & type)
{
    // Keeps the greater z position by ObjectZPosition's operator<.
    if (m_Z < z) {
        m_Z = z;
    }
    m_Name = name;
    m_Type = type;
}

void MouseInputEventRelay::RemoveRelayFilter(MouseInputEventFilter * filter)
{
    // Clears the filter only when it is the one given, so a filter that was already replaced
    // leaves its successor in place.
    if (m_pFilter == filter) {
        m_pFilter = nullptr;
    }
}

void MouseInputEventRelay::OnMouseButtonDown(MouseInput & mouse, const MouseInputButtonEvent & event)
{
    // Without a filter every event passes.
    if (!m_pFilter || m_pFilter->AdmitMouseButtonDown(mouse, event)) {
        Signal(&MouseInputEventSink::OnMouseButtonDown, mouse, event);
    }
}

void MouseInputEventRelay::OnMouseButtonUp(MouseInput & mouse, const MouseInputButtonEvent & event)
{
    if (!m_pFilter || m_pFilter->AdmitMouseButtonUp(mouse, event)) {
        Signal(&MouseInputEventSink::OnMouseButtonUp, mouse, event);
    }
}

void MouseInputEventRelay::OnMouseMove(MouseInput & mouse, const MouseHitTestInfo & info)
{
    if (!m_pFilter || m_pFilter->AdmitMouseMove(mouse, info)) {
        Signal(&MouseInputEventSink::OnMouseMove, mouse, info);
    }
}

void MouseInputEventRelay::OnMouseEnter(MouseInput & mouse, const MouseHitTestInfo & info)
{
    if (!m_pFilter || m_pFilter->AdmitMouseEnter(mouse, info)) {
        Signal(&MouseInputEventSink::OnMouseEnter, mouse, info);
    }
}

void MouseInputEventRelay::OnMouseLeave(MouseInput & mouse)
{
    if (!m_pFilter || m_pFilter->AdmitMouseLeave(mouse)) {
        Signal(&MouseInputEventSink::OnMouseLeave, mouse);
    }
}

void MouseInputEventRelay::OnMouseHitTest(MouseInput & mouse, MouseHitTestInfo * info)
{
    // A refused hit test never reaches the public listeners, so objects registered there cannot
    // report themselves.
    if (!m_pFilter || m_pFilter->AdmitMouseHitTest(mouse, info)) {
        Signal(&MouseInputEventSink::OnMouseHitTest, mouse, info);
    }
}

MouseInput::MouseInput()
{
    m_Protected.AddSink(m_Relay);
}

MouseInput::~MouseInput()
{
    m_Protected.RemoveSink(m_Relay);
}

bool MouseInput::IsValidButton(e_MouseButton button)
{
    const int index = static_cast<int>(button);
    return index >= 0 && index < c_ButtonCount;
}

bool MouseInput::IsMouseButtonDown(e_MouseButton button) const
{
    return IsValidButton(button) && m_Buttons[static_cast<int>(button)];
}

bool MouseInput::IsAnyMouseButtonDown() const
{
    // Checks the three buttons Left, Middle and Right.
    return m_Buttons[0] || m_Buttons[1] || m_Buttons[2];
}

std::string MouseInput::GetButtonName(e_MouseButton button)
{
    switch (button) {
    case e_MouseButton::Left: return "Left";
    case e_MouseButton::Middle: return "Middle";
    case e_MouseButton::Right: return "Right";
    }
    // A value outside the three buttons gets an empty name.
    return std::string();
}

ObjectZPosition MouseInput::HitTest(const PointT<int> & point)
{
    // The z position stays (0, 0, 0) when no listener reports an object under the point.
    return HitTestImpl(point).GetZPosition();
}

MouseHitTestInfo MouseInput::HitTestImpl(const PointT<int> & point)
{
    MouseHitTestInfo info(point);
    // Each listener gets the same info by pointer and may raise its z position through SetHitTest.
    m_Protected.Signal(&MouseInputEventSink::OnMouseHitTest, *this, &info);
    return info;
}

void MouseInput::FireMouseEnter(PointT<int> point, const bool (&buttons)[c_ButtonCount])
{
    // A second enter without a leave in between is ignored.
    if (m_Inside) {
        return;
    }
    // Set before the button loop because FireButton drops every event while the pointer is
    // outside.
    m_Inside = true;
    // Presses and releases that happened outside are reported first, at the old position.
    for (int index = 0; index < c_ButtonCount; ++index) {
        if (buttons[index] != m_Buttons[index]) {
            FireButton(static_cast<e_MouseButton>(index), buttons[index]);
        }
    }
    // The delta runs from the last stored position, which may date from before the pointer left:
    // left at (10, 10) and entered at (15, 20) gives (5, 10).
    m_Delta = point - m_Position;
    m_Position = point;
    const MouseHitTestInfo info = HitTestImpl(point);
    m_Protected.Signal(&MouseInputEventSink::OnMouseEnter, *this, info);
}

void MouseInput::FireMouseMove(PointT<int> point)
{
    // Moves while outside are ignored and change neither position nor delta.
    if (!m_Inside) {
        return;
    }
    m_Delta = point - m_Position;
    m_Position = point;
    const MouseHitTestInfo info = HitTestImpl(point);
    m_Protected.Signal(&MouseInputEventSink::OnMouseMove, *this, info);
}

void MouseInput::FireMouseLeave()
{
    if (!m_Inside) {
        return;
    }
    m_Inside = false;
    m_Protected.Signal(&MouseInputEventSink::OnMouseLeave, *this);
}

void MouseInput::FireMouseButtonDown(e_MouseButton button)
{
    FireButton(button, true);
}

void MouseInput::FireMouseButtonUp(e_MouseButton button)
{
    FireButton(button, false);
}

void MouseInput::RepeatMouseButtonDown(e_MouseButton button)
{
    // Does nothing outside the window or for a button not held, so a release in between cancels
    // the repeat.
    if (!m_Inside || !IsMouseButtonDown(button)) {
        return;
    }
    const MouseInputButtonEvent event(button, HitTestImpl(m_Position));
    m_Protected.Signal(&MouseInputEventSink::OnMouseButtonDown, *this, event);
}

void MouseInput::FireButton(e_MouseButton button, bool down)
{
    // An event that matches the stored state is dropped: a second press of a held button signals
    // nothing.
    if (!m_Inside || !IsValidButton(button) || m_Buttons[static_cast<int>(button)] == down) {
        return;
    }
    m_Buttons[static_cast<int>(button)] = down;
    // The hit test uses the stored position, not a new point, so the event names what lies under
    // the pointer's last known place.
    const MouseInputButtonEvent event(button, HitTestImpl(m_Position));
    m_Protected.Signal(down ? &MouseInputEventSink::OnMouseButtonDown : &MouseInputEventSink::OnMouseButtonUp,
        *this, event);
}

} // namespace zyn
