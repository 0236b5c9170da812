#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

// The small timed popup with a collected trophy's icon. Until the trophy definitions give
// icons it shows nothing.
class TrophyIconPopup : public virtual zyn::RefCounter {
public:
    void Show(const std::string & /*trophy*/, zyn::ScreenManager & /*manager*/) {}
};

} // namespace TarnelCore
