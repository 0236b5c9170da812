#pragma once

#include "game/search/SearchPoolHOTask.h"

namespace TarnelCore {

// A list of words to find, drawn from a search pool.
class WordListHOTask : public SearchPoolHOTask {
public:
    int GetTaskType() const override { return WordList; }
};

} // namespace TarnelCore
