#pragma once

#include "engine/runtime/EventSource.h"
#include "game/locations/LocationEventSink.h"

namespace TarnelCore {

// Passes on the events of whichever location is current, so that listeners subscribe once
// instead of to every location. The game state moves it from location to location. The
// records reach the sinks as the location passed them, so what a sink writes into them
// (handled, allowed, the object to drag, the combine result) goes back to the location.
class LocationEventRelay : public LocationEventSink, public zyn::EventSourceT<LocationEventSink> {
public:
    void OnBeginLocationLoop(Location & location) override;
    void OnEndLocationLoop(Location & location) override;
    void OnObjectClickDown(Location & location, const LocObjectList & hitObjects) override;
    void OnLocationClicked(Location & location, bool nothingHit) override;
    void OnLocationMissedSearchObject(Location & location) override;
    void OnObjectClicked(Location & location, ObjectClickInfo * info) override;
    void OnObjectClickedPost(Location & location, ObjectClickInfo * info) override;
    void OnObjectSwiped(Location & location, ObjectSwipeInfo * info) override;
    void OnObjectFound(Location & location, LocObject & object) override;
    void OnObjectVanished(Location & location, LocObject & object) override;
    void OnPassageClicked(Location & location, PassageClickInfo * info) override;
    void OnPassageWantEnter(Location & location, PassageEnterRequest * request) override;
    void OnPassageEntered(Location & location, LocObject & passage) override;
    void OnObjectChanged(Location & location, LocObject & object) override;
    void OnDragStarting(Location & location, zyn::RefCounterPtr<LocObject> * dragged) override;
    void OnDragEnded(Location & location, LocObject & dragged) override;
    void OnObjectCombine(Location & location, ObjectCombineInfo * info) override;
    void OnObjectCombineResult(Location & location, ObjectCombineInfo * info) override;
    void OnAnimationOver(Location & location, LocAnimationCase & animationCase) override;
    void OnMotionOver(Location & location, LocObject & object) override;
    void OnDisclosureOpened(Location & location, LocDisclosure & disclosure) override;
    void OnDisclosureClosed(Location & location, LocDisclosure & disclosure) override;
};

} // namespace TarnelCore
