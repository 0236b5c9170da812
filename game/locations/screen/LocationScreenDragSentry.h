#pragma once

#include "engine/runtime/Point.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"
#include "game/locations/LocationEventSink.h"

namespace TarnelCore {

class LocBackground;
class LocationScreen;

// Runs one drag of a background across the location, from the press that takes it to the
// drop, the cancel or the end of the location loop. Held: the drop comes with the release.
// Sticky: a release before the pointer moved DragDetectShift pixels leaves the object on
// the pointer until the next left click. The sentry owns itself and is gone when the drag
// ends; the screen ends it too when it lets its location go.
class LocationScreenDragSentry : public zyn::MouseInputEventSink,
                                 public zyn::TouchInputEventSink,
                                 public zyn::KeyboardInputEventSink,
                                 public LocationEventSink {
public:
    // Starts the drag of background (or of the object that a drag-starting sink names
    // instead) taken at the window point.
    static void Start(LocationScreen & screen, const zyn::PointT<int> & point, LocBackground & background);

    LocationScreenDragSentry(const LocationScreenDragSentry &) = delete;
    LocationScreenDragSentry & operator=(const LocationScreenDragSentry &) = delete;

    // Cancels the drag and ends the sentry.
    void Cancel();

    void OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnMouseMove(zyn::MouseInput & input, const zyn::MouseHitTestInfo & info) override;
    void OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTouchesMoved(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnKeyUp(zyn::KeyboardInput & input, zyn::e_Key key) override;
    void OnEndLocationLoop(Location & location) override;

    bool IsSticky() const { return m_Sticky; }
    bool IsMoved() const { return m_Moved; }

private:
    LocationScreenDragSentry(LocationScreen & screen, const zyn::PointT<int> & point, LocBackground & background);
    // Reached only through Finish.
    ~LocationScreenDragSentry() override;

    void MoveImage(const zyn::PointT<int> & point);
    void Drop(const zyn::PointT<int> & point);
    void Finish() { delete this; }

    zyn::ScreenRefCounterPtr<LocationScreen> m_pScreen;
    zyn::RefCounterPtr<LocBackground> m_pObject;
    zyn::PointT<float> m_GrabPoint;
    bool m_Moved = false;
    bool m_Sticky = false;
};

} // namespace TarnelCore
