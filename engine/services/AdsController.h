#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {

// Shows and hides the advertising of a platform that has it.
class AdsController : public virtual RefCounter {
public:
    virtual void ShowAds() = 0;
    virtual void HideAds() = 0;
};

} // namespace zyn
