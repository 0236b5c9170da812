#pragma once

#include "game/tools/GameToolPanel.h"

namespace zyn {
class TObjectList;
}

namespace TarnelCore {

// The in-game panel of the interface screen, as far as the tools use it: the tool buttons
// and the elements of the time bar, looked up by name in the screen's objects and panels.
class UIPanel : public GameToolPanel {
public:
    explicit UIPanel(zyn::TObjectList & objects);

    // Shows the button named after the tool when it becomes active; the inactive look
    // keeps it as it is.
    void SetToolActive(const std::string & tool, bool active) override;
    // The panel has no trail yet: nothing flies.
    void StartToolTrail(const std::string & /*tool*/) override {}
    void SetTimeBarElementVisible(const std::string & element, bool visible) override;

private:
    void SetEnabled(const std::string & name, bool enabled) const;

    zyn::RefCounterPtr<zyn::TObjectList> m_Objects;
};

} // namespace TarnelCore
