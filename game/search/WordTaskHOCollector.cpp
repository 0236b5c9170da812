/*
 * Maps a word task's chosen blocks to the objects of a location. The constructor fixes the
 * selection through SelectTaskBlocks, and each item index then names one entry of that selection.
 * GetItemObjects turns an index into the objects that match every search id of its block.
 * IsItemDone and FindItemIndex rebuild those lists on each call, so they follow the location as it
 * changes. OnObjectVanished uses FindItemIndex to tie a vanished object back to its item and
 * collect it.
 */
#include "game/search/WordTaskHOCollector.h"

#include "game/locations/LocObject.h"
#include "game/search/SearchObjects.h"
#include "game/search/SearchSelection.h"
#include "game/search/WordTaskHOTask.h"

#include <algorithm>

namespace TarnelCore {

WordTaskHOCollector::WordTaskHOCollector(Location & location, GameState & gameState, WordTaskHOTask & task)
    : HOCollector(location, gameState, task), m_pWordTask(&task), m_Selection(SelectTaskBlocks(location, task))
{
    // Checks the ids of every block of the task, not only of the chosen ones, against the
    // location.
    WarnOfUnknownSearchIds(location, task.GetBlocks());
}

bool WordTaskHOCollector::IsItemDone(int index) const
{
    const LocObjectList objects = GetItemObjects(index);
    // none_of over an empty list is true, so an item whose block matches no objects counts as
    // done.
    return std::none_of(objects.begin(), objects.end(), [](const auto & object) {
        const LocObjectGameState & state = object->GetGameState();
        return object->GetObjectType() == LocObjectSearch && state.IsExisting() &&
               (!state.IsFound() || object->GetActiveEffect());
    });
}

int WordTaskHOCollector::FindItemIndex(const LocObject & object) const
{
    for (int index = 0; index < GetItemCount(); ++index) {
        const LocObjectList objects = GetItemObjects(index);
        if (std::any_of(objects.begin(), objects.end(), [&object](const auto & item) { return item.Get() == &object; })) {
            return index;
        }
    }
    return -1;
}

void WordTaskHOCollector::OnObjectVanished(Location & /*location*/, LocObject & object)
{
    const int index = FindItemIndex(object);
    if (index < 0) {
        return;
    }
    CollectItem(index);
    // A word task tells its end again with every later object collected while it lasts.
    if (IsFinished()) {
        SignalFinished();
    }
}

LocObjectList WordTaskHOCollector::GetItemObjects(int index) const
{
    LocObjectList objects;
    if (index < 0 || index >= GetItemCount()) {
        return objects;
    }
    const SearchPoolBlock * block = m_pWordTask->GetBlock(m_Selection[static_cast<std::size_t>(index)]);
    if (!block) {
        return objects;
    }
    for (const SearchId & id : block->GetSearchIds()) {
        const LocObjectList matched = FindSearchIdObjects(GetLocation(), id);
        objects.insert(objects.end(), matched.begin(), matched.end());
    }
    return objects;
}

} // namespace TarnelCore
