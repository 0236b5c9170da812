#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

// A place on the in-game interface that an item of the search is shown at; the interface
// defines its kinds, the search only passes it on.
class PositionBinding;

// Makes the effect that an activated search object carries, from the place its item is
// shown at; the search panels supply it, the collector installs what it makes.
class HOBinding {
public:
    virtual ~HOBinding() = default;

    // Leaves effect empty when there is nothing to make it with.
    virtual void MakeEffect(zyn::RefCounterPtr<zyn::RefCounter> & effect, PositionBinding * binding) = 0;
};

} // namespace TarnelCore
