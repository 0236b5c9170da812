#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {

class Screen;

// Decides before every cycle whether a loop ends.
class ModalLoopExitCondition {
public:
    virtual ~ModalLoopExitCondition() = default;
    virtual bool IsExit() = 0;
};

// Runs frame cycles until its exit condition holds.
class ModalLoop : public virtual RefCounter {
public:
    virtual void RunModalLoop(ModalLoopExitCondition & condition, bool limitFrameRate, bool wait) = 0;
    // One frame of the given length on demand, for long operations between their steps.
    virtual void RenderUpdate(float seconds) = 0;
    virtual void ProcessMessages(bool /*allowWait*/) {}
};

// Supplies the loop of a game loop runner instead of the system's.
class ModalLoopFactory {
public:
    virtual ~ModalLoopFactory() = default;
    virtual void CreateModalLoop(Screen & screen, RefCounterPtr<ModalLoop> & out) = 0;
};

} // namespace zyn
