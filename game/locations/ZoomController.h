#pragma once

#include "engine/runtime/Point.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"
#include "game/locations/ElasticRange.h"

namespace TarnelCore {

class ViewScreen;

// The player's zoom of a view screen: a horizontal drag with the right button held
// ("EnableMouseZoom" of "project/LocationParameters"), or two fingers moving apart or
// together. Both may pull the zoom a little beyond [1, "MaxZoom"]; Relax brings it back at
// one zoom unit per second once the gesture is over.
class ZoomController : public zyn::MouseInputEventSink, public zyn::TouchInputEventSink {
public:
    // Registers with the screen's inputs; the screen must outlive the controller.
    explicit ZoomController(ViewScreen & screen);
    ~ZoomController() override;
    ZoomController(const ZoomController &) = delete;
    ZoomController & operator=(const ZoomController &) = delete;

    void OnMouseButtonDown(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnMouseMove(zyn::MouseInput & input, const zyn::MouseHitTestInfo & info) override;
    void OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnMouseLeave(zyn::MouseInput & input) override;
    void OnTouchesBegan(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTouchesMoved(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTouchesCancelled(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;

    // The frame step: a zoom outside [1, maximum] returns toward it by dt zoom units.
    void Relax(float dt);

    bool IsMouseZooming() const { return m_MouseZooming; }
    bool IsPinching() const { return m_Pinching; }
    bool IsPinchCandidate() const { return m_PinchCandidate; }

private:
    // The first two touches of the list still down; answers how many were found.
    static int TakeTouchesDown(const std::vector<zyn::TouchInfo> & touches, zyn::PointT<int> (&points)[2]);
    // With two touches down a pinch may begin from their positions.
    void BeginPinch(const std::vector<zyn::TouchInfo> & touches);
    void PinchStep(const zyn::PointT<int> & first, const zyn::PointT<int> & second);
    void EndPinch();

    ViewScreen & m_Screen;
    ElasticRange m_MouseRange;
    ElasticRange m_PinchRange;
    bool m_MouseZooming = false;
    zyn::PointT<int> m_MouseStart;
    zyn::PointT<float> m_ZoomCenter;
    float m_StartZoom = 1.0f;
    bool m_PinchCandidate = false;
    bool m_Pinching = false;
    zyn::PointT<int> m_PinchPoints[2];
};

} // namespace TarnelCore
