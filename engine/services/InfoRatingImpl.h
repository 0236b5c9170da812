#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {

// The rating prompts of a platform that has them.
class InfoRatingImpl : public virtual RefCounter {
public:
    virtual bool IsAlreadyRated() = 0;
    virtual void RateEvent(bool positive) = 0;
    virtual bool RateAlert() = 0;
    virtual bool RateNow() = 0;
};

} // namespace zyn
