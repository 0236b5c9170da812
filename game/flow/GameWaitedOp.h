#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

// Something a level script has started and may wait for. The game screen asks every listed
// operation once a frame whether it is done and drops it then; scripts wait for operations
// by name. Once done, an operation stays done; its name never changes.
class GameWaitedOp : public virtual zyn::RefCounter {
public:
    // Names compare exactly; an unnamed operation is waited for only among all of them.
    virtual const char * GetName() const { return ""; }
    // Asked every frame: changes nothing.
    virtual bool IsDone() const = 0;
};

} // namespace TarnelCore
