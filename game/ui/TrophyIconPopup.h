#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

class TrophyInfo;

// The small timed popup with a collected trophy's icon. Until the trophy definitions give
// icons it shows nothing.
class TrophyIconPopup : public virtual zyn::RefCounter {
public:
    void Show(const TrophyInfo & /*trophy*/, zyn::ScreenManager & /*manager*/) {}
};

} // namespace TarnelCore
