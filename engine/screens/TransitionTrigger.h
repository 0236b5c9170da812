#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn::impl {

// A condition that a transition node waits for.
class TransitionTrigger : public virtual RefCounter {
public:
    virtual bool IsTriggered() const = 0;
};

} // namespace zyn::impl
