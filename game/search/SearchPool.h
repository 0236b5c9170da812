#pragma once

#include "game/search/SearchPoolBlock.h"

#include <vector>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class SearchPoolFilter;

using SearchPoolBlocks = std::vector<zyn::RefCounterPtr<SearchPoolBlock>>;

// The content of a "SearchPool" element: its blocks, the number of objects the drawn list
// should reach, and whether the list is shuffled.
class SearchPool {
public:
    // Appends the "SearchBlock" children to the blocks held; "TotalCount" defaults to the
    // pool's object total, "Shuffle" to true.
    void Load(const zyn::XmlNode & node);
    void Save(zyn::XmlNode & node) const;
    // Every block's ObjectCount when positive, else its number of entries.
    int GetObjectTotal() const;
    // Draws every block in turn, then shuffles the whole list when the pool says so.
    static void BuildList(const SearchPool & pool, SearchIdList & output, const SearchPoolFilter * filter);

    SearchPoolBlocks blocks;
    // A task built in code starts with no total and a shuffled list.
    int totalCount = 0;
    bool shuffle = true;
};

} // namespace TarnelCore
