#pragma once

#include "game/search/HOCollector.h"

#include <cstdint>
#include <vector>

namespace TarnelCore {

class WordTaskHOTask;

// The collector of a word task: its items are the blocks chosen for the level (or kept from
// an earlier run of it). A word task has no score.
class WordTaskHOCollector : public HOCollector {
public:
    // Chooses or restores the blocks of the task.
    WordTaskHOCollector(Location & location, GameState & gameState, WordTaskHOTask & task);

    int GetItemCount() const override { return static_cast<int>(m_Selection.size()); }
    // Every existing search object of the block, hidden ones too, is found and has vanished;
    // an index out of the selection or of the task's blocks is done.
    bool IsItemDone(int index) const override;
    // The first chosen block one of whose entries matches the object; -1 when none does.
    int FindItemIndex(const LocObject & object) const;

    const std::vector<std::int32_t> & GetSelection() const { return m_Selection; }

    void OnObjectVanished(Location & location, LocObject & object) override;

private:
    // The objects of every entry of the item's block; empty without such a block.
    LocObjectList GetItemObjects(int index) const;

    zyn::RefCounterPtr<WordTaskHOTask> m_pWordTask;
    std::vector<std::int32_t> m_Selection;
};

} // namespace TarnelCore
