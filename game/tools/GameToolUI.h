#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {
class Screen;
class TObject;
}

namespace TarnelCore {

class LocHintEffect;
class GameToolPanel;
class LocObject;

// The in-game interface as the tools see it: the screen their effects are made on, the
// panel with their buttons, and the hint effects. The interface sets itself in the tool
// manager when it is built and clears itself when it goes.
class GameToolUI : public virtual zyn::RefCounter {
public:
    virtual zyn::Screen & GetToolScreen() = 0;
    virtual GameToolPanel & GetToolPanel() = 0;
    // Shown until the location screen changes or the object has run its course.
    virtual void AddTransientObject(zyn::TObject & object) = 0;
    // The hint particles of "project/Effects/HintEffect/" + name on the object of the current
    // location; out stays null when none can be made.
    virtual void CreateHintEffect(LocObject & object, zyn::RefCounterPtr<LocHintEffect> & out,
                                  const std::string & name) = 0;
};

} // namespace TarnelCore
