/*
 * Each handler forwards the location's event to the relay's own sinks through Signal, using the
 * matching member of LocationEventSink with the same arguments. The relay adds no state and no
 * filtering. Whatever a sink does with the arguments happens to the location's own objects and
 * records.
 */
#include "game/flow/LocationEventRelay.h"

namespace TarnelCore {

// Loop begin and end are forwarded like the rest; the relay keeps no record of which location is
// inside its loop.
void LocationEventRelay::OnBeginLocationLoop(Location & location)
{
    Signal(&LocationEventSink::OnBeginLocationLoop, location);
}

void LocationEventRelay::OnEndLocationLoop(Location & location)
{
    Signal(&LocationEventSink::OnEndLocationLoop, location);
}

// The hit list goes on by reference, so sinks see the very list the location built for this press.
void LocationEventRelay::OnObjectClickDown(Location & location, const LocObjectList & hitObjects)
{
    Signal(&LocationEventSink::OnObjectClickDown, location, hitObjects);
}

void LocationEventRelay::OnLocationClicked(Location & location, bool nothingHit)
{
    Signal(&LocationEventSink::OnLocationClicked, location, nothingHit);
}

void LocationEventRelay::OnLocationMissedSearchObject(Location & location)
{
    Signal(&LocationEventSink::OnLocationMissedSearchObject, location);
}

// The click and its Post event are separate signals sharing one record type, so a sink can answer
// in the first and read the outcome in the second.
void LocationEventRelay::OnObjectClicked(Location & location, ObjectClickInfo * info)
{
    Signal(&LocationEventSink::OnObjectClicked, location, info);
}

void LocationEventRelay::OnObjectClickedPost(Location & location, ObjectClickInfo * info)
{
    Signal(&LocationEventSink::OnObjectClickedPost, location, info);
}

void LocationEventRelay::OnObjectSwiped(Location & location, ObjectSwipeInfo * info)
{
    Signal(&LocationEventSink::OnObjectSwiped, location, info);
}

void LocationEventRelay::OnObjectFound(Location & location, LocObject & object)
{
    Signal(&LocationEventSink::OnObjectFound, location, object);
}

void LocationEventRelay::OnObjectVanished(Location & location, LocObject & object)
{
    Signal(&LocationEventSink::OnObjectVanished, location, object);
}

// The click record is passed as the same pointer, so a sink's answer reaches the location that
// asked.
void LocationEventRelay::OnPassageClicked(Location & location, PassageClickInfo * info)
{
    Signal(&LocationEventSink::OnPassageClicked, location, info);
}

// The request pointer is passed on untouched, and the location reads whatever the sinks wrote into
// it once Signal returns.
void LocationEventRelay::OnPassageWantEnter(Location & location, PassageEnterRequest * request)
{
    Signal(&LocationEventSink::OnPassageWantEnter, location, request);
}

void LocationEventRelay::OnPassageEntered(Location & location, LocObject & passage)
{
    Signal(&LocationEventSink::OnPassageEntered, location, passage);
}

void LocationEventRelay::OnObjectChanged(Location & location, LocObject & object)
{
    Signal(&LocationEventSink::OnObjectChanged, location, object);
}

// dragged is the address of the location's own pointer, so a sink may replace or clear the object
// about to be dragged.
void LocationEventRelay::OnDragStarting(Location & location, zyn::RefCounterPtr<LocObject> * dragged)
{
    Signal(&LocationEventSink::OnDragStarting, location, dragged);
}

void LocationEventRelay::OnDragEnded(Location & location, LocObject & dragged)
{
    Signal(&LocationEventSink::OnDragEnded, location, dragged);
}

// One combine record serves both the attempt and the result signal; sinks fill it in and the
// location reads it back.
void LocationEventRelay::OnObjectCombine(Location & location, ObjectCombineInfo * info)
{
    Signal(&LocationEventSink::OnObjectCombine, location, info);
}

void LocationEventRelay::OnObjectCombineResult(Location & location, ObjectCombineInfo * info)
{
    Signal(&LocationEventSink::OnObjectCombineResult, location, info);
}

// The animation case goes on by reference, so sinks can inspect the very case that ended.
void LocationEventRelay::OnAnimationOver(Location & location, LocAnimationCase & animationCase)
{
    Signal(&LocationEventSink::OnAnimationOver, location, animationCase);
}

void LocationEventRelay::OnMotionOver(Location & location, LocObject & object)
{
    Signal(&LocationEventSink::OnMotionOver, location, object);
}

// Disclosure open and close travel as two signals, each carrying the disclosure by reference.
void LocationEventRelay::OnDisclosureOpened(Location & location, LocDisclosure & disclosure)
{
    Signal(&LocationEventSink::OnDisclosureOpened, location, disclosure);
}

void LocationEventRelay::OnDisclosureClosed(Location & location, LocDisclosure & disclosure)
{
    Signal(&LocationEventSink::OnDisclosureClosed, location, disclosure);
}

} // namespace TarnelCore
