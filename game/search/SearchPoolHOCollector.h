#pragma once

#include "game/locations/SearchId.h"
#include "game/search/HOCollector.h"
#include "game/search/SearchPoolFilter.h"

#include <string>

namespace TarnelCore {

class SearchPoolBaseHOTask;

// The collector of a word or picture list: its items are the entries of the list drawn for
// the level (or kept from an earlier run of it). When the last entry is done it records the
// level's results and pays the score.
class SearchPoolHOCollector : public HOCollector, public SearchPoolFilter {
public:
    // Draws or restores the search list; only entries with objects still to find are drawn.
    SearchPoolHOCollector(Location & location, GameState & gameState, SearchPoolBaseHOTask & task);

    int GetItemCount() const override { return static_cast<int>(m_SearchList.size()); }
    // Every object of the entry that is there and not hidden is found and has vanished; an
    // index out of the list is done.
    bool IsItemDone(int index) const override;
    // Every object of the list still to find.
    void FindAll() override;
    // A search object off the list whose text id no other object carries, drawn at random.
    void PickSpecialObject() override;

    // Marks the entry's objects for the search, found ones included.
    void ActivateItem(HOBinding * maker, int index, PositionBinding * binding);
    std::string GetItemText(int index) const;
    // The first picture of the entry's objects that exists in the data; "" when none does.
    std::string GetItemPicture(int index) const;
    // The objects that the entries match, whatever their state; an object that two entries
    // match counts twice.
    int GetTotalObjectCount() const;
    // For each entry in order, its objects that are there and not hidden.
    void GetListObjects(LocObjectList & objects) const;
    int GetRemainingObjectCount() const;
    int GetRemainingCount(const SearchId & id) const;
    // The first entry naming the object by its text id or extract id; -1 when none does.
    int FindItemIndex(const LocObject & object) const;

    // The stars reached, the time limit and the time left, in the current level's record.
    void UpdateLevelResults();
    // The parts of the score and the best score in the record; the total is paid in coins.
    void ApplyScoreFormula();

    const SearchIdList & GetSearchList() const { return m_SearchList; }
    int GetListObjectCount() const { return m_ListObjectCount; }

    bool Accept(const SearchId & id) const override;
    void OnObjectVanished(Location & location, LocObject & object) override;

private:
    LocObjectList GetItemObjects(int index) const;
    // Warns in the log of every object of the list whose picture the data lacks.
    void WarnOfMissingPictures() const;

    zyn::RefCounterPtr<SearchPoolBaseHOTask> m_pPoolTask;
    SearchIdList m_SearchList;
    int m_ListObjectCount = 0;
    bool m_Finished = false;
};

} // namespace TarnelCore
