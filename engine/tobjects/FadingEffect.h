#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {

// Something left to finish on its own after its owner let go of it, such as particles that
// are still alive.
class FadingEffect : public RefCounter {
public:
    virtual bool IsAlive() const = 0;
    virtual void CalcScene(float dt) = 0;
    virtual void Render() = 0;
};

} // namespace zyn
