#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

// A part of the in-game interface that the interface screen drives: it calculates every
// frame, draws after the screen and drops what it shows when the interface leaves a
// location. Every operation does nothing unless an element needs it.
class GameUIElement : public virtual zyn::RefCounter {
public:
    virtual void Reset() {}
    virtual void CalcScene(float /*dt*/) {}
    virtual void Render() {}
};

} // namespace TarnelCore
