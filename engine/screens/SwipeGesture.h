#pragma once

#include "engine/screens/Gesture.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"

#include <vector>

namespace zyn {

class Screen;

// The swipe: press, drag and release with the mouse or with fingers. A drag long enough and
// mostly a translation reports its direction; a drag that turned through a half circle
// reports a rotation. One-finger swipes are reported as soon as they qualify, once per press;
// several fingers and rotations at the release. The distances come from
// "project/GameParameters/Gestures".
class SwipeGesture : public Gesture,
                     public MouseInputEventSink,
                     public TouchInputEventSink,
                     public ScreenEventSink {
public:
    SwipeGesture(Screen & screen, bool listenToMouse);
    ~SwipeGesture() override;
    SwipeGesture(const SwipeGesture &) = delete;
    SwipeGesture & operator=(const SwipeGesture &) = delete;

    bool CheckGesture(const PointT<int> & end, GestureEvent * event) override;

    float GetMaxDuration() const { return m_MaxDuration; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMinAngle() const { return m_MinAngle; }

    void OnMouseButtonDown(MouseInput & input, const MouseInputButtonEvent & event) override;
    void OnMouseButtonUp(MouseInput & input, const MouseInputButtonEvent & event) override;
    void OnMouseMove(MouseInput & input, const MouseHitTestInfo & info) override;
    void OnMouseLeave(MouseInput & input) override;
    void OnTouchesBegan(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchesMoved(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchesEnded(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnTouchesCancelled(TouchInput & input, const std::vector<TouchInfo> & touches) override;
    void OnScreenActivate(Screen &) override { m_Pressed = false; }
    void OnScreenDeactivate(Screen &) override { m_Pressed = false; }

private:
    PointT<int> MeasureMove(const std::vector<PointT<int>> & points);
    void MeasureAngle(const PointT<int> & centre);
    static void GetTouchesPos(const std::vector<TouchInfo> & touches, std::vector<PointT<int>> & points);
    void OnDown(const std::vector<PointT<int>> & points, int touchCount);
    void OnMove(const std::vector<PointT<int>> & points);
    void OnUp(const std::vector<PointT<int>> & points);
    void FireEvent(const GestureEvent & event);
    bool CheckGesture(const PointT<int> & start, const PointT<int> & end, double duration, GestureEvent * event) const;

    Screen * m_pScreen;
    bool m_ListenToMouse;
    bool m_Pressed = false;
    bool m_Fired = false;
    PointT<int> m_Start;
    PointT<int> m_Last;
    float m_RotationSum = 0.0f;
    float m_LastAngle = 0.0f;
    float m_PathLength = 0.0f;
    float m_SpreadChange = 0.0f;
    float m_LastSpread = 0.0f;
    double m_StartTime = 0.0;
    int m_TouchCount = 0;
    float m_MaxDuration = 0.5f;
    float m_MinDistance = 25.0f;
    float m_MinAngle = 3.1415926535f;
    // Kept between events, so that a drag allocates nothing.
    std::vector<PointT<int>> m_Points;
};

} // namespace zyn
