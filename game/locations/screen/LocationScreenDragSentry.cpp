/*
 * Runs one drag of a location background from the press that starts it until a drop, a cancel or
 * the end of the location loop. Start allocates a sentry that owns itself. Its constructor lets
 * the location's sinks swap in another background, records the grab point, registers with the
 * screen and subscribes to mouse, touch, keyboard and location events. Those events move the
 * image, make the drag sticky, drop the object or cancel the drag. Each of these ends in Finish,
 * which deletes the sentry; the destructor then undoes the subscriptions, ends the drag, clears
 * the screen's sentry and signals OnDragEnded.
 */
#include "game/locations/screen/LocationScreenDragSentry.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/CoordConv.h"
#include "game/locations/DragDetectShift.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocLayer.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include <cmath>
#include <cstdlib>

namespace TarnelCore {

void LocationScreenDragSentry::Start(LocationScreen & screen, const zyn::PointT<int> & point,
                                     LocBackground & background)
{
    // The pointer is not kept here, because the sentry is reached through its event registrations
    // and deletes itself in Finish.
    new LocationScreenDragSentry(screen, point, background);
}

LocationScreenDragSentry::LocationScreenDragSentry(LocationScreen & screen, const zyn::PointT<int> & point,
                                                   LocBackground & background)
    : m_pScreen(&screen), m_pObject(&background)
{
    Location & location = screen.GetLocation();
    zyn::RefCounterPtr<LocObject> dragged(&background);
    // The scripts may hand over another background to carry in its place.
    location.Signal(&LocationEventSink::OnDragStarting, location, &dragged);
    // If a sink leaves null or an object that is not a background, the cast yields null and the
    // original background is carried.
    auto * replacement = dynamic_cast<LocBackground *>(dragged.Get());
    if (replacement) {
        m_pObject = replacement;
    }
    // Kept in world units so it still marks the grabbed spot after the view scrolls; OnMouseMove
    // projects it back to the window on every move.
    m_GrabPoint = screen.GetCoordConv().WindowToWorld(point);
    screen.SetDragSentry(this);
    m_pObject->BeginDrag(m_GrabPoint);
    screen.GetMouseInput().AddSink(static_cast<zyn::MouseInputEventSink &>(*this));
    screen.GetTouchInput().AddSink(static_cast<zyn::TouchInputEventSink &>(*this));
    screen.GetKeyboardInput().AddSink(static_cast<zyn::KeyboardInputEventSink &>(*this));
    location.AddSink(*this);
}

LocationScreenDragSentry::~LocationScreenDragSentry()
{
    LocationScreen & screen = *m_pScreen;
    Location & location = screen.GetLocation();
    // OnDragEnded is signalled last, after SetDragSentry(nullptr), so its sinks already see
    // IsObjectDragging() as false.
    location.RemoveSink(*this);
    screen.GetTouchInput().RemoveSink(static_cast<zyn::TouchInputEventSink &>(*this));
    screen.GetMouseInput().RemoveSink(static_cast<zyn::MouseInputEventSink &>(*this));
    screen.GetKeyboardInput().RemoveSink(static_cast<zyn::KeyboardInputEventSink &>(*this));
    m_pObject->EndDrag();
    screen.SetDragSentry(nullptr);
    location.Signal(&LocationEventSink::OnDragEnded, location, static_cast<LocObject &>(*m_pObject));
}

void LocationScreenDragSentry::Cancel()
{
    m_pScreen->GetLocation().CancelDrag(*m_pObject);
    // Finish deletes this, so it must stay the last statement.
    Finish();
}

void LocationScreenDragSentry::MoveImage(const zyn::PointT<int> & point)
{
    const zyn::PointT<float> world = m_pScreen->GetCoordConv().WindowToWorld(point);
    // The image is offset by the pointer's world position minus the drag start point; for example
    // a pointer at (300, 200) and a start at (250, 180) give a translation of (50, 20).
    m_pObject->GetImage().Placement().SetTranslation(world - m_pObject->GetDragStartPoint(), zyn::e_ValueTerm::Term0);
}

void LocationScreenDragSentry::OnMouseMove(zyn::MouseInput & /*input*/, const zyn::MouseHitTestInfo & info)
{
    const zyn::PointT<int> & point = info.GetMousePosition();
    const zyn::PointT<float> grab = m_pScreen->GetCoordConv().WorldToWindowFloat(m_GrabPoint);
    const int shift = GetDragDetectShift();
    // Either axis is enough, and m_Moved is never reset. With a shift of 5 and the grab point at
    // window (100, 100), a pointer at (103, 105) sets it through the y difference of 5.
    if (std::abs(static_cast<int>(std::lround(grab.x)) - point.x) >= shift ||
        std::abs(static_cast<int>(std::lround(grab.y)) - point.y) >= shift) {
        m_Moved = true;
    }
    MoveImage(point);
}

void LocationScreenDragSentry::Drop(const zyn::PointT<int> & point)
{
    const e_CombineResult result = m_pScreen->GetLocation().DropObject(point, *m_pObject);
    // A refused drop leaves a sticky object on the pointer for another try.
    if (result == CombineAccepted || !m_Sticky) {
        Finish();
    }
}

void LocationScreenDragSentry::OnMouseButtonUp(zyn::MouseInput & /*input*/, const zyn::MouseInputButtonEvent & event)
{
    switch (event.GetButton()) {
    case zyn::e_MouseButton::Right:
        // A held drag ignores the right button; only a sticky one is cancelled by it.
        if (m_Sticky) {
            Cancel();
        }
        return;
    case zyn::e_MouseButton::Left:
        // A click without movement picks the object up rather than putting it down.
        if (!m_Sticky && !m_Moved) {
            m_Sticky = true;
            return;
        }
        Drop(event.GetHitTestInfo().GetMousePosition());
        return;
    default:
        return;
    }
}

void LocationScreenDragSentry::OnTouchesMoved(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    // Only the first touch moves the image.
    if (!touches.empty() && touches.front().GetTouchPhase() == zyn::e_TouchPhase::Moved) {
        MoveImage(touches.front().GetHitTestInfo().GetMousePosition());
    }
}

void LocationScreenDragSentry::OnTouchesEnded(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    if (touches.empty() || touches.front().GetTouchPhase() != zyn::e_TouchPhase::Ended) {
        return;
    }
    // A touch has no sticky carrying: lifting the finger always ends the drag.
    m_pScreen->GetLocation().DropObject(touches.front().GetHitTestInfo().GetMousePosition(), *m_pObject);
    Finish();
}

void LocationScreenDragSentry::OnKeyUp(zyn::KeyboardInput & /*input*/, zyn::e_Key key)
{
    // Escape cancels only a sticky drag, since a held drag ends with its release.
    if (key == zyn::e_Key::Escape && m_Sticky) {
        Cancel();
    }
}

void LocationScreenDragSentry::OnEndLocationLoop(Location & /*location*/)
{
    // The drag cannot outlive the loop, and Cancel deletes the sentry.
    Cancel();
}

} // namespace TarnelCore
