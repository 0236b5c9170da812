#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocationEventSink.h"
#include "game/search/HOCollectorEventSink.h"

#include <vector>

namespace TarnelCore {

class GameState;
class HOBinding;
class HOTask;
class LocObject;
class PositionBinding;

// Follows one hidden-object task on one location while the level runs: it turns the task
// into items, knows which are done, marks the objects of an item for the search, counts the
// found objects that vanish, decides when the task is finished, and watches wrong clicks for
// the click penalty of "project/GameParameters/ClickPenalty".
class HOCollector : public virtual zyn::RefCounter,
                    public zyn::EventSourceT<HOCollectorEventSink>,
                    public LocationEventSink {
public:
    // A list task (word or picture list) gets a search-pool collector, a word task its own;
    // collector is left empty for another type.
    static void Create(HOTask & task, GameState & gameState, Location & location,
                       zyn::RefCounterPtr<HOCollector> & collector);

    ~HOCollector() override;
    HOCollector(const HOCollector &) = delete;
    HOCollector & operator=(const HOCollector &) = delete;

    // True without items, else when every item is done.
    virtual bool IsFinished() const;
    virtual int GetItemCount() const = 0;
    virtual bool IsItemDone(int index) const = 0;
    // The special object while it is not found, else one active object at random; nothing
    // when there is none.
    virtual void PickActiveSearchObject(LocObjectList & objects) const;
    // The location's search objects that are marked for the search and not found, in
    // visiting order.
    virtual void GetActiveSearchObjects(LocObjectList & objects) const;
    // Marks every object still to find found, without a trail.
    virtual void FindAll();
    // Only the search-pool collector has a special object.
    virtual void PickSpecialObject() {}

    // Lets the special object go, unmarked.
    void ClearSpecialObject();
    // Marks the object for the search; a search object also gets the effect that the maker
    // makes for the binding (maker may be null).
    void ActivateObject(LocObject & object, HOBinding * maker, PositionBinding * binding);

    LocObject * GetSpecialObject() const { return m_pSpecialObject.Get(); }
    Location & GetLocation() const { return *m_pLocation; }
    HOTask & GetTask() const { return *m_pTask; }
    GameState & GetGameState() const { return m_GameState; }
    // The explorer tool turns the penalty off while it runs; turned on again, the count
    // starts from zero.
    bool IsClickPenaltyOn() const { return m_ClickPenaltyOn; }
    void SetClickPenaltyOn(bool on);

    void OnLocationMissedSearchObject(Location & location) override;

protected:
    HOCollector(Location & location, GameState & gameState, HOTask & task);

    // The found object of the item has vanished: the count of wrong clicks starts anew.
    void CollectItem(int index);
    // Ends the search of the location and tells the listeners.
    void SignalFinished();
    // Marks each object that can still be found found, without a trail.
    static void FindObjects(const LocObjectList & objects);

    zyn::RefCounterPtr<LocObject> m_pSpecialObject;

private:
    zyn::RefCounterPtr<Location> m_pLocation;
    GameState & m_GameState;
    zyn::RefCounterPtr<HOTask> m_pTask;
    std::vector<float> m_WrongClickTimes;
    float m_TimeFrame;
    int m_WrongClicksCount;
    bool m_ClickPenaltyOn = true;
};

} // namespace TarnelCore
