/*
 * Draws the concrete search list and the word-task block selection of a level, storing each in the
 * level record so a later start reuses it. A search list comes from the pool's blocks and is then
 * topped up with optional search objects found by a walk over the location, each turned into an
 * entry by MakeCandidate. The top-up counts objects still to find, not entries.
 */
#include "game/search/SearchSelection.h"

#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/DebugLog.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocLayer.h"
#include "game/locations/Location.h"
#include "game/search/HOTask.h"
#include "game/search/SearchObjects.h"
#include "game/search/SearchPoolBaseHOTask.h"
#include "game/search/SearchRandom.h"
#include "game/search/WordTaskHOTask.h"

#include <algorithm>

namespace TarnelCore {
namespace {

bool Contains(const SearchIdList & ids, const SearchId & id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const std::string * NonEmptyTextId(const LocObject & object)
{
    const std::string * textId = object.GetTextId();
    return textId && !textId->empty() ? textId : nullptr;
}

// The entry an optional object stands for in the list, when it can stand for one: its text
// id in a word list; in a picture list its extract id, when its picture exists and no other
// object shares its text id.
bool MakeCandidate(const Location & location, const LocObject & object, int taskType, SearchId & id)
{
    const std::string * textId = NonEmptyTextId(object);
    // Any task type other than a picture list is treated as a word list here.
    if (taskType != HOTask::PictureList) {
        if (!textId) {
            return false;
        }
        id = SearchId::FromTextId(*textId);
        return true;
    }
    const std::string picture = object.GetThumbnailName(true);
    if (!zyn::ResourceLoader::Instance().Data().IsExisting(picture)) {
        // A missing picture is logged and the object is passed over rather than listed without
        // one.
        zyn::DebugLog::Instance().GetStream("absent-images", zyn::e_LogRecord::Warning) << picture;
        return false;
    }
    if (textId) {
        LocFindObjectsByTextIdOperation sharing(*textId);
        location.Accept(sharing, false);
        // The object itself is among the matches, so more than one means a shared text id; an
        // object with no text id skips this check.
        if (sharing.GetObjects().size() > 1) {
            return false;
        }
    }
    id = SearchId::FromExtractId(object.GetDesign().GetExtractId());
    return true;
}

// The objects of the listed entries that are there and not found yet.
LocObjectList FindListedObjects(const Location & location, const SearchIdList & list)
{
    LocObjectList listed;
    for (const SearchId & id : list) {
        for (const auto & object : FindSearchIdObjects(location, id)) {
            if (IsFindableObject(*object)) {
                listed.push_back(object);
            }
        }
    }
    return listed;
}

class OptionalCandidatesOperation : public LocObjectOperation {
public:
    OptionalCandidatesOperation(const Location & location, const LocObjectList & listed, int taskType)
        : m_Location(location), m_Listed(listed), m_TaskType(taskType)
    {
    }

    void Visit(LocObject & object) override
    {
        const LocObjectGameState & state = object.GetGameState();
        if (object.GetObjectType() != LocObjectSearch ||
            object.GetDesign().GetLayer().GetType() != LocLayerSearchObjectOptional || !state.IsExisting() ||
            state.IsHidden() || IsListed(object)) {
            return;
        }
        SearchId id;
        // Two objects that map to the same entry yield one candidate, e.g. two objects with the
        // same text id in a word list.
        if (MakeCandidate(m_Location, object, m_TaskType, id) && !Contains(m_Candidates, id)) {
            m_Candidates.push_back(id);
        }
    }

    SearchIdList & GetCandidates() { return m_Candidates; }

private:
    bool IsListed(const LocObject & object) const
    {
        return std::any_of(m_Listed.begin(), m_Listed.end(),
                           [&object](const auto & listed) { return listed.Get() == &object; });
    }

    const Location & m_Location;
    const LocObjectList & m_Listed;
    int m_TaskType;
    SearchIdList m_Candidates;
};

int CountRemainingOfList(const Location & location, const SearchIdList & list)
{
    int count = 0;
    for (const SearchId & id : list) {
        count += CountRemainingObjects(FindSearchIdObjects(location, id));
    }
    return count;
}

} // namespace

SearchIdList SelectSearchList(Location & location, const SearchPoolBaseHOTask & task, const SearchPoolFilter * filter)
{
    LevelGameState & level = location.GetGameState().GetCurrentLevelGameState();
    // An empty kept list counts as none, so a draw that came out empty is repeated at the next
    // start.
    if (!level.searchList.empty()) {
        return level.searchList;
    }
    SearchPool pool;
    task.GetSearchPool(pool);
    SearchIdList list;
    SearchPool::BuildList(pool, list, filter);
    TopUpSearchList(location, pool, task.GetTaskType(), list);
    level.searchList = list;
    return list;
}

std::vector<std::int32_t> SelectTaskBlocks(Location & location, const WordTaskHOTask & task)
{
    LevelGameState & level = location.GetGameState().GetCurrentLevelGameState();
    if (!level.taskSelection.empty()) {
        return level.taskSelection;
    }
    const int keep = task.GetRandomSubSet();
    std::vector<std::int32_t> selection;
    std::vector<std::int32_t> optional;
    const SearchPoolBlocks & blocks = task.GetBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        (blocks[i]->IsOptional() && keep >= 1 ? optional : selection).push_back(static_cast<std::int32_t>(i));
    }
    while (keep >= 1 && optional.size() > static_cast<std::size_t>(keep)) {
        // E.g. optional blocks 1, 2 and 3 with RandomSubSet 2: one of them is removed at random,
        // say 2, leaving 1 and 3.
        optional.erase(optional.begin() + RandomScaledIndex(optional.size()));
    }
    selection.insert(selection.end(), optional.begin(), optional.end());
    // Sorting restores block order after the optional indices were appended, e.g. 0, 4, 1, 3
    // becomes 0, 1, 3, 4.
    std::sort(selection.begin(), selection.end());
    level.taskSelection = selection;
    return selection;
}

void TopUpSearchList(const Location & location, const SearchPool & pool, int taskType, SearchIdList & list)
{
    // This compares the number of entries with TotalCount, while the loop below counts objects;
    // returning here also skips the shuffle below, and a TotalCount of 0 always returns here.
    if (static_cast<int>(list.size()) >= pool.totalCount) {
        return;
    }
    const LocObjectList listed = FindListedObjects(location, list);
    OptionalCandidatesOperation optional(location, listed, taskType);
    location.Accept(optional, false);
    SearchIdList & candidates = optional.GetCandidates();
    int count = CountRemainingOfList(location, list);
    while (count < pool.totalCount && !candidates.empty()) {
        const auto picked = candidates.begin() + RandomModuloIndex(candidates.size());
        // An entry can already be in the list even though its candidate object was not among the
        // listed ones; such a candidate is discarded.
        if (!Contains(list, *picked)) {
            const int objects = CountRemainingObjects(FindSearchIdObjects(location, *picked));
            // E.g. TotalCount 10 and count 7: a candidate with 3 objects is taken, while one with
            // 4 is taken only when no other candidate remains.
            if (count + objects <= pool.totalCount || candidates.size() == 1) {
                list.push_back(*picked);
                count += objects;
            }
        }
        // Each candidate is removed once tried, taken or not, so the loop ends.
        candidates.erase(picked);
    }
    if (pool.shuffle && !list.empty()) {
        RandomShuffle(list);
    }
}

} // namespace TarnelCore
