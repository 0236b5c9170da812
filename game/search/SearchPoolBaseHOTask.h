#pragma once

#include "game/search/HOTask.h"
#include "game/search/SearchPool.h"

namespace TarnelCore {

// A task whose entries come from search pool blocks.
class SearchPoolBaseHOTask : public HOTask {
public:
    // Copies the task's blocks into pool; word and picture lists add their total and
    // shuffle flag.
    virtual void GetSearchPool(SearchPool & pool) const = 0;
};

} // namespace TarnelCore
