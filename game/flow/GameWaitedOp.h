#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptWorkAccount.h"

namespace TarnelCore {

// Something a level script has started and may wait for. The game screen asks every listed
// operation once a frame whether it is done and drops it then; scripts wait for operations
// by name. Once done, an operation stays done; its name never changes. The frames' checks of
// an operation that a script's call started are that script's work, and an operation of a
// script that its frame bound stopped is dropped as if done.
class GameWaitedOp : public virtual zyn::RefCounter {
public:
    GameWaitedOp() : m_Maker(zyn::ScriptWorkAccount::Current()) {}

    const zyn::ScriptWorkAccount & GetMaker() const { return m_Maker; }
    // Names compare exactly; an unnamed operation is waited for only among all of them.
    virtual const char * GetName() const { return ""; }
    // Asked every frame: changes nothing.
    virtual bool IsDone() const = 0;

private:
    zyn::ScriptWorkAccount m_Maker;
};

} // namespace TarnelCore
