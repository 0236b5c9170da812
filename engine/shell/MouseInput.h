#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/ZPosition.h"

#include <string>

namespace zyn {

enum class e_MouseButton : int {
    Left = 0,
    Middle = 1,
    Right = 2,
};

// What lies under a pointer position: listeners of the hit test report their objects, and
// the topmost report wins.
class MouseHitTestInfo {
public:
    explicit MouseHitTestInfo(const PointT<int> & point) : m_Point(point) {}

    const PointT<int> & GetMousePosition() const { return m_Point; }
    const ObjectZPosition & GetZPosition() const { return m_Z; }
    const std::string & GetObjectName() const { return m_Name; }
    const std::string & GetObjectType() const { return m_Type; }

    // Keeps the greater of the stored and the given z position; the name and type are
    // those of the latest reporter.
    void SetHitTest(const ObjectZPosition & z, const std::string & name, const std::string & type);

private:
    PointT<int> m_Point;
    // (0, 0, 0) until an object under the point reports itself.
    ObjectZPosition m_Z{0, 0, 0};
    std::string m_Name;
    std::string m_Type;
};

class MouseInputButtonEvent {
public:
    MouseInputButtonEvent(e_MouseButton button, const MouseHitTestInfo & hitTest)
        : m_Button(button), m_HitTest(hitTest) {}

    e_MouseButton GetButton() const { return m_Button; }
    const MouseHitTestInfo & GetHitTestInfo() const { return m_HitTest; }

private:
    e_MouseButton m_Button;
    MouseHitTestInfo m_HitTest;
};

class MouseInput;

class MouseInputEventSink {
public:
    virtual ~MouseInputEventSink() = default;
    virtual void OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent &) {}
    virtual void OnMouseButtonUp(MouseInput &, const MouseInputButtonEvent &) {}
    virtual void OnMouseMove(MouseInput &, const MouseHitTestInfo &) {}
    virtual void OnMouseEnter(MouseInput &, const MouseHitTestInfo &) {}
    virtual void OnMouseLeave(MouseInput &) {}
    virtual void OnMouseHitTest(MouseInput &, MouseHitTestInfo *) {}
};

// Decides which mouse events a relay passes on. Every event defers to AdmitAnyMouseEvent,
// so refusing everything takes one override.
class MouseInputEventFilter {
public:
    virtual ~MouseInputEventFilter() = default;
    virtual bool AdmitAnyMouseEvent() const { return true; }
    virtual bool AdmitMouseButtonDown(MouseInput &, const MouseInputButtonEvent &) { return AdmitAnyMouseEvent(); }
    virtual bool AdmitMouseButtonUp(MouseInput &, const MouseInputButtonEvent &) { return AdmitAnyMouseEvent(); }
    virtual bool AdmitMouseMove(MouseInput &, const MouseHitTestInfo &) { return AdmitAnyMouseEvent(); }
    virtual bool AdmitMouseEnter(MouseInput &, const MouseHitTestInfo &) { return AdmitAnyMouseEvent(); }
    virtual bool AdmitMouseLeave(MouseInput &) { return AdmitAnyMouseEvent(); }
    virtual bool AdmitMouseHitTest(MouseInput &, MouseHitTestInfo *) { return AdmitAnyMouseEvent(); }
};

// Passes the mouse events that its filter admits on to its own listeners.
class MouseInputEventRelay : public MouseInputEventSink, public EventSourceT<MouseInputEventSink> {
public:
    explicit MouseInputEventRelay(MouseInputEventFilter * filter = nullptr) : m_pFilter(filter) {}

    void SetRelayFilter(MouseInputEventFilter * filter) { m_pFilter = filter; }
    void RemoveRelayFilter(MouseInputEventFilter * filter);
    MouseInputEventFilter * GetRelayFilter() const { return m_pFilter; }

    void OnMouseButtonDown(MouseInput & mouse, const MouseInputButtonEvent & event) override;
    void OnMouseButtonUp(MouseInput & mouse, const MouseInputButtonEvent & event) override;
    void OnMouseMove(MouseInput & mouse, const MouseHitTestInfo & info) override;
    void OnMouseEnter(MouseInput & mouse, const MouseHitTestInfo & info) override;
    void OnMouseLeave(MouseInput & mouse) override;
    void OnMouseHitTest(MouseInput & mouse, MouseHitTestInfo * info) override;

private:
    MouseInputEventFilter * m_pFilter;
};

// The pointer of one window: position, buttons and whether it is inside the client area.
class MouseInput {
public:
    static constexpr int c_ButtonCount = 3;

    MouseInput();
    ~MouseInput();
    MouseInput(const MouseInput &) = delete;
    MouseInput & operator=(const MouseInput &) = delete;

    const EventSourceT<MouseInputEventSink> & GetEventSource() const { return m_Relay; }
    EventSourceT<MouseInputEventSink> & GetEventSource() { return m_Relay; }
    const EventSourceT<MouseInputEventSink> & GetProtectedEventSource() const { return m_Protected; }

    void SetMouseEventFilter(MouseInputEventFilter * filter) { m_Relay.SetRelayFilter(filter); }
    void RemoveMouseEventFilter(MouseInputEventFilter * filter) { m_Relay.RemoveRelayFilter(filter); }

    const PointT<int> & GetMousePosition() const { return m_Position; }
    const PointT<int> & GetMouseMoveDelta() const { return m_Delta; }
    bool IsMouseInside() const { return m_Inside; }
    bool IsMouseButtonDown(e_MouseButton button) const;
    bool IsAnyMouseButtonDown() const;
    const bool (&GetMouseButtonsState() const)[c_ButtonCount] { return m_Buttons; }

    void SetMousePosition(const PointT<int> & position) { m_Position = position; }

    static std::string GetButtonName(e_MouseButton button);

    ObjectZPosition HitTest(const PointT<int> & point);
    MouseHitTestInfo HitTestImpl(const PointT<int> & point);

    void FireMouseEnter(PointT<int> point, const bool (&buttons)[c_ButtonCount]);
    void FireMouseMove(PointT<int> point);
    void FireMouseMoveUpdate() { FireMouseMove(m_Position); }
    void FireMouseLeave();
    void FireMouseButtonDown(e_MouseButton button);
    void FireMouseButtonUp(e_MouseButton button);
    // Signals the press of a button that is still held once more, at the pointer's position,
    // for listeners that could not take it when it came: a popup that closes on a press hands
    // it on to the screens that its closing brings back. A button released meanwhile is not
    // pressed again.
    void RepeatMouseButtonDown(e_MouseButton button);

private:
    static bool IsValidButton(e_MouseButton button);
    void FireButton(e_MouseButton button, bool down);

    bool m_Inside = false;
    PointT<int> m_Position;
    PointT<int> m_Delta;
    bool m_Buttons[c_ButtonCount] = {};
    EventSourceT<MouseInputEventSink> m_Protected;
    MouseInputEventRelay m_Relay;
};

} // namespace zyn
