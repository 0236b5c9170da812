#pragma once

#include "engine/screens/TScreen.h"
#include "game/services/UIBindingFactory.h"
#include "game/tools/GameToolUI.h"

#include <vector>

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

class GameState;
class HOCollector;
class HOPanel;
class UIPanel;

// The in-game interface over the location screen ("project/Screens/GameUI"): it holds both
// search panels and shows the one whose task type the running collector has, makes the
// effects that activated objects carry, and is the tools' user interface.
class GameUIScreen : public zyn::TScreen, public GameToolUI, public UIBindingFactory {
public:
    // Throws when the screen, a search panel or the in-game panel cannot be built.
    GameUIScreen(GameState & gameState, zyn::ScreenManager & manager, zyn::ProgressInfo progress);
    ~GameUIScreen() override;

    // The running collector, or null between tasks.
    void SetHOCollector(HOCollector * collector);
    // The panel of the running collector's task type; null when none matches.
    HOPanel * GetCurrentPanel() const { return m_CurrentPanel.Get(); }
    const std::vector<zyn::RefCounterPtr<HOPanel>> & GetPanels() const { return m_Panels; }
    UIPanel & GetUIPanel() const { return *m_UIPanel; }

    // The in-game panel follows the play while a collector runs.
    void CalcScene() override;
    // The tools' tooltip lies above everything else.
    void RenderScene() override;

    zyn::Screen & GetToolScreen() override { return *this; }
    GameToolPanel & GetToolPanel() override;
    // Stays on the screen until the screen goes; the full interface drops it when the
    // location screen changes.
    void AddTransientObject(zyn::TObject & object) override;
    // Null until the hint effect of the location exists.
    zyn::RefCounterPtr<GameToolHintEffect> CreateHintEffect(LocObject & object, const std::string & tool) override;

private:
    GameState & m_GameState;
    std::vector<zyn::RefCounterPtr<HOPanel>> m_Panels;
    zyn::RefCounterPtr<HOPanel> m_CurrentPanel;
    zyn::RefCounterPtr<UIPanel> m_UIPanel;
};

} // namespace TarnelCore
