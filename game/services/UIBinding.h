#pragma once

#include "game/services/PositionBinding.h"

#include <cstdint>

namespace TarnelCore {

// A position binding that a popup holds while it is open: the popup tells the target when it
// opens and closes, so that the target can, for example, keep itself visible meanwhile.
class UIBinding : public PositionBinding {
public:
    // Returns a token that the popup hands back to OnPopupClosed.
    virtual std::int32_t OnPopupOpened() = 0;
    virtual void OnPopupClosed(std::int32_t token) = 0;
};

} // namespace TarnelCore
