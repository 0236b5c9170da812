#pragma once

namespace TarnelCore {

class SearchId;

// Decides which entries of a pool may still be drawn; the search-pool collector passes
// only entries whose objects can still be found.
class SearchPoolFilter {
public:
    virtual ~SearchPoolFilter() = default;

    virtual bool Accept(const SearchId & id) const = 0;
};

} // namespace TarnelCore
