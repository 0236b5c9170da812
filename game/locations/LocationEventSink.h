#pragma once

#include "engine/runtime/RefCounter.h"

#include <vector>

namespace TarnelCore {

class LocAnimationCase;
class LocDisclosure;
class LocObject;
class Location;
struct ObjectClickInfo;
struct ObjectCombineInfo;
struct ObjectSwipeInfo;
struct PassageClickInfo;
struct PassageEnterRequest;

using LocObjectList = std::vector<zyn::RefCounterPtr<LocObject>>;

// The events of a location, heard by everything that follows play: collectors, star goals,
// the game state, the screens, the disclosures, the cheats and the script hooks. Records
// passed by pointer live only during the call; the fields a sink may write (handled,
// allowed, result) are seen by the sinks after it.
class LocationEventSink {
public:
    virtual ~LocationEventSink() = default;

    virtual void OnBeginLocationLoop(Location & /*location*/) {}
    virtual void OnEndLocationLoop(Location & /*location*/) {}
    virtual void OnObjectClickDown(Location & /*location*/, const LocObjectList & /*hitObjects*/) {}
    virtual void OnLocationClicked(Location & /*location*/, bool /*nothingHit*/) {}
    virtual void OnLocationMissedSearchObject(Location & /*location*/) {}
    virtual void OnObjectClicked(Location & /*location*/, ObjectClickInfo * /*info*/) {}
    virtual void OnObjectClickedPost(Location & /*location*/, ObjectClickInfo * /*info*/) {}
    virtual void OnObjectSwiped(Location & /*location*/, ObjectSwipeInfo * /*info*/) {}
    virtual void OnObjectFound(Location & /*location*/, LocObject & /*object*/) {}
    virtual void OnObjectVanished(Location & /*location*/, LocObject & /*object*/) {}
    virtual void OnPassageClicked(Location & /*location*/, PassageClickInfo * /*info*/) {}
    virtual void OnPassageWantEnter(Location & /*location*/, PassageEnterRequest * /*request*/) {}
    // The in-game interface fires it when the player walks through the passage.
    virtual void OnPassageEntered(Location & /*location*/, LocObject & /*passage*/) {}
    virtual void OnObjectChanged(Location & /*location*/, LocObject & /*object*/) {}
    // A sink may put another object in place of the one about to be dragged.
    virtual void OnDragStarting(Location & /*location*/, zyn::RefCounterPtr<LocObject> * /*dragged*/) {}
    virtual void OnDragEnded(Location & /*location*/, LocObject & /*dragged*/) {}
    virtual void OnObjectCombine(Location & /*location*/, ObjectCombineInfo * /*info*/) {}
    virtual void OnObjectCombineResult(Location & /*location*/, ObjectCombineInfo * /*info*/) {}
    virtual void OnAnimationOver(Location & /*location*/, LocAnimationCase & /*animationCase*/) {}
    virtual void OnMotionOver(Location & /*location*/, LocObject & /*object*/) {}
    virtual void OnDisclosureOpened(Location & /*location*/, LocDisclosure & /*disclosure*/) {}
    virtual void OnDisclosureClosed(Location & /*location*/, LocDisclosure & /*disclosure*/) {}
};

} // namespace TarnelCore
