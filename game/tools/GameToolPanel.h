#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace TarnelCore {

// What the tools change on the in-game panel: their buttons, the trail from a button and
// the elements of the time bar ("TimeProgressBarFull", "TimeProgressBarSlow",
// "TimeProgressBarFreeze").
class GameToolPanel : public virtual zyn::RefCounter {
public:
    // Starts the tool's active effect by its button, or stops it.
    virtual void SetToolActive(const std::string & tool, bool active) = 0;
    // The trail animation from the tool's button to its target on the panel.
    virtual void StartToolTrail(const std::string & tool) = 0;
    // Names that the panel does not have are ignored.
    virtual void SetTimeBarElementVisible(const std::string & element, bool visible) = 0;
};

} // namespace TarnelCore
