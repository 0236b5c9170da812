/*
 * Base of a hidden-object collector. Create picks the subclass by task type, the constructor
 * registers the collector as a listener of its location and reads the click-penalty settings, and
 * subclasses supply the items and their done state. Shared helpers mark objects for the search,
 * pick or clear the special object, find objects, and signal collected items, finished tasks and
 * click penalties to the collector's own listeners.
 */
#include "game/search/HOCollector.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocSearchGameState.h"
#include "game/locations/Location.h"
#include "game/search/HOBinding.h"
#include "game/search/SearchPoolBaseHOTask.h"
#include "game/search/SearchObjects.h"
#include "game/search/SearchPoolHOCollector.h"
#include "game/search/SearchRandom.h"
#include "game/search/WordTaskHOCollector.h"
#include "game/search/WordTaskHOTask.h"

#include <algorithm>
#include <iterator>

namespace TarnelCore {
namespace {

const char c_ClickPenaltyNode[] = "project/GameParameters/ClickPenalty";
// Without a time frame wrong clicks never expire.
constexpr float c_DefaultTimeFrame = -1.0f;
constexpr int c_DefaultWrongClicksCount = 5;
// The list holds at most the count of wrong clicks; reserving is only a saving, so a count
// that the data sets very high must not reserve memory for it.
constexpr int c_MaxReservedClicks = 64;

} // namespace

void HOCollector::Create(HOTask & task, GameState & gameState, Location & location,
                         zyn::RefCounterPtr<HOCollector> & collector)
{
    // Cleared first, so an unknown type, or a task that is not of the expected class, leaves no
    // collector.
    collector = nullptr;
    switch (task.GetTaskType()) {
    case HOTask::WordList:
    case HOTask::PictureList:
        if (auto * pool = dynamic_cast<SearchPoolBaseHOTask *>(&task)) {
            collector = new SearchPoolHOCollector(location, gameState, *pool);
        }
        break;
    case HOTask::WordTask:
        if (auto * words = dynamic_cast<WordTaskHOTask *>(&task)) {
            collector = new WordTaskHOCollector(location, gameState, *words);
        }
        break;
    default:
        break;
    }
}

HOCollector::HOCollector(Location & location, GameState & gameState, HOTask & task)
    : m_pLocation(&location), m_GameState(gameState), m_pTask(&task)
{
    // The sink is removed in the destructor; m_pLocation keeps the location alive until then.
    location.AddSink(*this);
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings(c_ClickPenaltyNode);
    m_TimeFrame = settings->GetFloat("TimeFrame", c_DefaultTimeFrame);
    m_WrongClicksCount = settings->GetInt("WrongClicksCount", c_DefaultWrongClicksCount);
    // A count below 1 makes every wrong click a penalty and needs no room.
    if (m_WrongClicksCount >= 1) {
        m_WrongClickTimes.reserve(static_cast<std::size_t>(std::min(m_WrongClicksCount, c_MaxReservedClicks)));
    }
}

HOCollector::~HOCollector()
{
    m_pLocation->RemoveSink(*this);
}

bool HOCollector::IsFinished() const
{
    const int count = GetItemCount();
    for (int index = 0; index < count; ++index) {
        if (!IsItemDone(index)) {
            return false;
        }
    }
    return true;
}

void HOCollector::PickActiveSearchObject(LocObjectList & objects) const
{
    if (m_pSpecialObject && !m_pSpecialObject->GetGameState().IsFound()) {
        objects.push_back(m_pSpecialObject);
        return;
    }
    LocObjectList active;
    GetActiveSearchObjects(active);
    if (!active.empty()) {
        objects.push_back(active[RandomScaledIndex(active.size())]);
    }
}

void HOCollector::GetActiveSearchObjects(LocObjectList & objects) const
{
    LocFindActiveSearchObjectsOperation find;
    m_pLocation->Accept(find, false);
    const LocObjectList & active = find.GetObjects();
    // The output is cleared after the visit, so anything it held before is replaced, not extended.
    objects.clear();
    std::copy_if(active.begin(), active.end(), std::back_inserter(objects),
                 [](const auto & object) { return !object->GetGameState().IsFound(); });
}

void HOCollector::FindAll()
{
    LocObjectList active;
    GetActiveSearchObjects(active);
    FindObjects(active);
}

void HOCollector::ClearSpecialObject()
{
    if (!m_pSpecialObject) {
        return;
    }
    // An object without a search state is simply released.
    if (LocSearchGameState * state = FindSearchState(*m_pSpecialObject)) {
        state->SetActive(false);
        state->SetSpecial(false);
    }
    m_pSpecialObject = nullptr;
}

void HOCollector::ActivateObject(LocObject & object, HOBinding * maker, PositionBinding * binding)
{
    LocSearchGameState * state = FindSearchState(object);
    if (!state) {
        return;
    }
    state->SetActive(true);
    state->SetSpecial(false);
    // Objects that are not search objects are marked for the search but carry no effect.
    if (object.GetObjectType() != LocObjectSearch) {
        return;
    }
    zyn::RefCounterPtr<zyn::RefCounter> effect;
    if (maker) {
        maker->MakeEffect(effect, binding);
    }
    // Without a maker, or when the maker makes nothing, the object is given a null effect.
    object.SetActiveEffect(effect.Get());
}

void HOCollector::SetClickPenaltyOn(bool on)
{
    m_ClickPenaltyOn = on;
    if (on) {
        // Turning the penalty off keeps the times, but turning it on again clears them, so stale
        // clicks never count.
        m_WrongClickTimes.clear();
    }
}

void HOCollector::OnLocationMissedSearchObject(Location & /*location*/)
{
    const LocationInfoScreen * screen = m_pLocation->GetScreen();
    // Missed clicks count only with the penalty on, a screen to read the clock from, and something
    // still to find.
    if (!m_ClickPenaltyOn || !screen || IsFinished()) {
        return;
    }
    const float now = screen->GetClock().GetTime();
    // With the default frame of -1 nothing expires, so clicks add up until the count is reached or
    // an item is collected.
    if (m_TimeFrame > 0.0f) {
        const auto expired = std::find_if(m_WrongClickTimes.begin(), m_WrongClickTimes.end(),
                                          [this, now](float time) { return now - time <= m_TimeFrame; });
        // Erases all times before the first one still within the frame: with a 2 s frame and a
        // count of 3, clicks at 0, 1 and 3.5 s leave only 3.5 in the list, which is below the
        // count.
        m_WrongClickTimes.erase(m_WrongClickTimes.begin(), expired);
    }
    m_WrongClickTimes.push_back(now);
    if (static_cast<int>(m_WrongClickTimes.size()) < m_WrongClicksCount) {
        return;
    }
    // The list restarts after each penalty, so the next penalty needs a full count again; with a
    // count below 1, every wrong click is a penalty.
    m_WrongClickTimes.clear();
    Signal(&HOCollectorEventSink::OnClickPenalty, *this);
}

void HOCollector::CollectItem(int index)
{
    m_WrongClickTimes.clear();
    Signal(&HOCollectorEventSink::OnSearchObjectCollected, *this, index);
}

void HOCollector::SignalFinished()
{
    // The collector ends the search itself: the waited operation of the task may be gone
    // by now (dropped at a loop's end), and a flag left set would keep every passage shut
    // for the rest of the level.
    m_pLocation->GetGameState().SetSearchInProgress(false);
    Signal(&HOCollectorEventSink::OnTaskFinished, *this);
}

void HOCollector::FindObjects(const LocObjectList & objects)
{
    for (const auto & object : objects) {
        // Objects already found are skipped, so SetFound is never called on them twice.
        if (!object->GetGameState().IsFound()) {
            object->GetGameState().SetFound(true, false, std::string());
        }
    }
}

} // namespace TarnelCore
