/*
 * Runs a word or picture list in play: each item is one entry of the search list, which the
 * constructor draws through SelectSearchList with this collector as the filter, and an entry's
 * objects are looked up anew from the location on every query. Vanish events map an object back to
 * its entry; when the last entry is done the level is marked solved, its results are written, the
 * finish is signalled and the score is paid, once only.
 */
#include "game/search/SearchPoolHOCollector.h"

#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/FrameworkLog.h"
#include "game/flow/GameState.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectDesign.h"
#include "game/locations/LocSearchGameState.h"
#include "game/locations/Location.h"
#include "game/search/GameStar.h"
#include "game/search/GameStarSupport.h"
#include "game/search/ScoreFormula.h"
#include "game/search/SearchObjects.h"
#include "game/search/SearchPoolBaseHOTask.h"
#include "game/search/SearchRandom.h"
#include "game/search/SearchSelection.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

// Whether the object was already found is not looked at here.
bool IsThere(const LocObject & object)
{
    const LocObjectGameState & state = object.GetGameState();
    return state.IsExisting() && !state.IsHidden();
}

bool Contains(const LocObjectList & objects, const LocObject & object)
{
    return std::any_of(objects.begin(), objects.end(), [&object](const auto & listed) { return listed.Get() == &object; });
}

// The candidates of the special search: search objects still to find, off the list, whose
// text id no other object of the location carries.
class SpecialCandidatesOperation : public LocObjectOperation {
public:
    SpecialCandidatesOperation(const Location & location, const LocObjectList & listed)
        : m_Location(location), m_Listed(listed)
    {
    }

    void Visit(LocObject & object) override
    {
        const std::string * textId = object.GetTextId();
        if (object.GetObjectType() != LocObjectSearch || !IsFindableObject(object) || !textId || textId->empty() ||
            Contains(m_Listed, object)) {
            return;
        }
        LocFindObjectsByTextIdOperation sharing(*textId);
        m_Location.Accept(sharing, false);
        // The location's own objects include this one, so a count of 1 means no other object
        // carries the text id.
        if (sharing.GetObjects().size() == 1) {
            m_Candidates.emplace_back(&object);
        }
    }

    const LocObjectList & GetCandidates() const { return m_Candidates; }

private:
    const Location & m_Location;
    const LocObjectList & m_Listed;
    LocObjectList m_Candidates;
};

} // namespace

SearchPoolHOCollector::SearchPoolHOCollector(Location & location, GameState & gameState, SearchPoolBaseHOTask & task)
    : HOCollector(location, gameState, task), m_pPoolTask(&task)
{
    SearchPool pool;
    // The pool is fetched here only for the unknown-id warnings; SelectSearchList fetches its own
    // copy.
    task.GetSearchPool(pool);
    WarnOfUnknownSearchIds(location, pool.blocks);
    // Passing this as the filter makes Accept limit the draw to entries with objects still to
    // find; a list already kept in the level record comes back as it is.
    m_SearchList = SelectSearchList(location, task, this);
    LocObjectList objects;
    GetListObjects(objects);
    // Fixed at construction: the score formula later gets this start count, not the objects left
    // at the end.
    m_ListObjectCount = static_cast<int>(objects.size());
    if (task.GetTaskType() == HOTask::PictureList) {
        WarnOfMissingPictures();
    }
}

void SearchPoolHOCollector::WarnOfMissingPictures() const
{
    const zyn::DataResourceLoader & data = zyn::ResourceLoader::Instance().Data();
    for (int index = 0; index < GetItemCount(); ++index) {
        for (const auto & object : GetItemObjects(index)) {
            const std::string picture = object->GetThumbnailName(true);
            if (!data.IsExisting(picture)) {
                zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning,
                                          "The picture-list picture " + picture + " of the object '" +
                                              object->GetDesign().GetMainLayer().GetName(true) + "' of the location '" +
                                              GetLocation().GetName() + "' is missing; its entry shows no picture.");
            }
        }
    }
}

bool SearchPoolHOCollector::IsItemDone(int index) const
{
    // An index outside the list gets an empty object list, whose remaining count is 0, so it
    // counts as done.
    return CountRemainingObjects(GetItemObjects(index)) == 0;
}

void SearchPoolHOCollector::FindAll()
{
    LocObjectList objects;
    GetListObjects(objects);
    FindObjects(objects);
}

void SearchPoolHOCollector::PickSpecialObject()
{
    // Cleared first so an earlier special object does not stay marked when no candidate is found.
    ClearSpecialObject();
    LocObjectList listed;
    GetListObjects(listed);
    SpecialCandidatesOperation find(GetLocation(), listed);
    GetLocation().Accept(find, false);
    const LocObjectList & candidates = find.GetCandidates();
    if (candidates.empty()) {
        return;
    }
    // The empty check above keeps the modulo away from zero.
    m_pSpecialObject = candidates[RandomModuloIndex(candidates.size())];
    // The state is marked only when the object has a search state; the special object stays set
    // either way.
    if (LocSearchGameState * state = FindSearchState(*m_pSpecialObject)) {
        state->SetActive(true);
        state->SetSpecial(true);
    }
}

void SearchPoolHOCollector::ActivateItem(HOBinding * maker, int index, PositionBinding * binding)
{
    for (const auto & object : GetItemObjects(index)) {
        if (IsThere(*object)) {
            ActivateObject(*object, maker, binding);
        }
    }
    Signal(&HOCollectorEventSink::OnSearchItemActivated, *this, index);
}

std::string SearchPoolHOCollector::GetItemText(int index) const
{
    if (index < 0 || index >= GetItemCount()) {
        return std::string();
    }
    return GetSearchIdText(GetLocation(), m_SearchList[static_cast<std::size_t>(index)]);
}

std::string SearchPoolHOCollector::GetItemPicture(int index) const
{
    const zyn::DataResourceLoader & data = zyn::ResourceLoader::Instance().Data();
    for (const auto & object : GetItemObjects(index)) {
        const std::string picture = object->GetThumbnailName(true);
        // An empty thumbnail name is skipped without asking the data loader; the first existing
        // picture wins, so the order FindSearchIdObjects returns decides which one is shown.
        if (!picture.empty() && data.IsExisting(picture)) {
            return picture;
        }
    }
    return std::string();
}

int SearchPoolHOCollector::GetTotalObjectCount() const
{
    int count = 0;
    for (const SearchId & id : m_SearchList) {
        count += static_cast<int>(FindSearchIdObjects(GetLocation(), id).size());
    }
    return count;
}

void SearchPoolHOCollector::GetListObjects(LocObjectList & objects) const
{
    objects.clear();
    for (const SearchId & id : m_SearchList) {
        for (const auto & object : FindSearchIdObjects(GetLocation(), id)) {
            // Objects that no longer exist or are hidden are left out, so this list shrinks as
            // objects vanish.
            if (IsThere(*object)) {
                objects.push_back(object);
            }
        }
    }
}

int SearchPoolHOCollector::GetRemainingObjectCount() const
{
    LocObjectList objects;
    GetListObjects(objects);
    return CountRemainingObjects(objects);
}

int SearchPoolHOCollector::GetRemainingCount(const SearchId & id) const
{
    return CountRemainingObjects(FindSearchIdObjects(GetLocation(), id));
}

int SearchPoolHOCollector::FindItemIndex(const LocObject & object) const
{
    const std::string * textId = object.GetTextId();
    const int extractId = object.GetDesign().GetExtractId();
    for (std::size_t index = 0; index < m_SearchList.size(); ++index) {
        const SearchId & id = m_SearchList[index];
        // A text-id entry cannot match an object without a text id; an extract-id entry is
        // compared with the design's extract id whatever the object's text id.
        const bool byText = id.GetKind() == SearchId::ByTextId && textId && id.GetText() == *textId;
        const bool byExtract = id.GetKind() == SearchId::ByExtractId && id.GetNumber() == extractId;
        if (byText || byExtract) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

void SearchPoolHOCollector::UpdateLevelResults()
{
    LevelGameState & level = GetLocation().GetGameState().GetCurrentLevelGameState();
    const GameState::Stars & stars = GetGameState().GetStars();
    int reached = 0;
    for (std::size_t star = 0; star < level.starReached.size(); ++star) {
        // Stars past the game's star list count as not reached; the record's own size decides how
        // many flags there are.
        level.starReached[star] = star < stars.size() && stars[star]->IsAchieved();
        reached += level.starReached[star] ? 1 : 0;
    }
    // Keeps the best star count over replays of the level.
    level.numberOfStars = std::max(level.numberOfStars, reached);
    const int limit = GetLevelTimeLimit(GetLocation(), GetTask().GetTaskType());
    level.timeLimit = limit;
    // Play time counts in whole seconds, cut toward zero.
    const double left = static_cast<double>(limit) - std::trunc(static_cast<double>(level.playTime));
    // E.g. a limit of 120 and a play time of 45.7 give 120 - 45 = 75; a negative result gives 0,
    // and values past the 32-bit maximum are capped.
    level.timeLeft = left > 0.0 ? static_cast<std::int32_t>(std::min(left, 2147483647.0)) : 0;
}

void SearchPoolHOCollector::ApplyScoreFormula()
{
    LevelGameState & level = GetLocation().GetGameState().GetCurrentLevelGameState();
    // The formula is given the level record that UpdateLevelResults has just filled and the list's
    // object count from the start; its total is added to the coins.
    const std::int32_t total = ScoreFormula().Apply(level, m_ListObjectCount);
    GetGameState().ChangeCoins(total);
}

bool SearchPoolHOCollector::Accept(const SearchId & id) const
{
    // Decides which entries may be drawn: an entry with no object still to find is left out.
    return HasFindableObject(GetLocation(), id);
}

void SearchPoolHOCollector::OnObjectVanished(Location & /*location*/, LocObject & object)
{
    const int index = FindItemIndex(object);
    if (index < 0) {
        return;
    }
    CollectItem(index);
    // m_Finished keeps the finish steps to a single run even when further objects vanish after the
    // list is done.
    if (m_Finished || !IsFinished()) {
        return;
    }
    m_Finished = true;
    // The solved flag goes to the game state's current location, while the results below go to
    // this collector's location.
    GetGameState().GetCurrentLocation().GetGameState().GetCurrentLevelGameState().solved = true;
    UpdateLevelResults();
    // The results are already in the record when the finish is signalled; the score is paid last.
    SignalFinished();
    ApplyScoreFormula();
}

LocObjectList SearchPoolHOCollector::GetItemObjects(int index) const
{
    if (index < 0 || index >= GetItemCount()) {
        return LocObjectList();
    }
    return FindSearchIdObjects(GetLocation(), m_SearchList[static_cast<std::size_t>(index)]);
}

} // namespace TarnelCore
