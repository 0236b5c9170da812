#pragma once

#include "game/search/SearchPoolHOTask.h"

namespace TarnelCore {

// A list of pictures to find, drawn from a search pool.
class PictureListHOTask : public SearchPoolHOTask {
public:
    int GetTaskType() const override { return PictureList; }
};

} // namespace TarnelCore
