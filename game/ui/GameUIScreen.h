#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TScreen.h"
#include "game/services/UIBindingFactory.h"
#include "game/services/UIObjectLocator.h"
#include "game/tools/GameToolUI.h"
#include "game/ui/GameUIEventSink.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

class GameCheatList;
class GameScreenLoopController;
class GameState;
class HOCollector;
class HOPanel;
class LevelSolvedPopup;
class LocationScreen;
class Remark;
class UIPanel;

// The in-game interface over the location screen ("project/Screens/GameUI"): it holds both
// search panels and shows the one whose task type the running collector has, makes the
// effects that activated objects carry, and is the tools' user interface.
//
// Built with the screen manager and the game screen's loop controller it is the interface of
// play: its buttons end the game screen's loop with their codes, it says the story's remarks
// ("RemarkUI") and shows the level-solved popup ("project/Popups/LevelSolved") over its shade
// ("project/Popups/GameAwardShade").
class GameUIScreen : public zyn::TScreen,
                     public GameToolUI,
                     public UIBindingFactory,
                     public UIObjectLocator,
                     public zyn::EventSourceT<GameUIEventSink> {
public:
    // The panels and the tools only. Throws when the screen or a panel cannot be built.
    GameUIScreen(zyn::GameContext & context, GameState & gameState, zyn::ProgressInfo progress);
    // The interface of play. Throws also when the remark bubble or the level-solved popup
    // cannot be built.
    GameUIScreen(zyn::ScreenManager & manager, GameState & gameState, GameScreenLoopController & loop,
                 zyn::ProgressInfo progress);
    ~GameUIScreen() override;

    // The running collector, or null between tasks.
    void SetHOCollector(HOCollector * collector);
    HOCollector * GetHOCollector() const { return m_Collector.Get(); }
    GameState & GetGameState() const { return m_GameState; }
    // Null for an interface built without a screen manager.
    zyn::ScreenManager * GetScreenManager() const { return m_pManager; }
    GameScreenLoopController * GetLoopController() const { return m_pLoop; }
    // The running cheats and their console.
    GameCheatList & GetCheats() const { return *m_Cheats; }
    // The panel of the running collector's task type; null when none matches.
    HOPanel * GetCurrentPanel() const { return m_CurrentPanel.Get(); }
    const std::vector<zyn::RefCounterPtr<HOPanel>> & GetPanels() const { return m_Panels; }
    UIPanel & GetUIPanel() const { return *m_UIPanel; }
    // Null for an interface built without a screen manager.
    Remark * GetRemark() const { return m_Remark.Get(); }
    LevelSolvedPopup * GetLevelSolvedPopup() const { return m_LevelSolved.Get(); }

    // The location screen that the interface serves, or null.
    void SetLocationScreen(LocationScreen * screen);
    LocationScreen * GetLocationScreen() const { return m_LocationScreen.Get(); }
    // Drops the collector, the location screen and the remark shown: the location is left
    // for good.
    void DetachFromLocation();
    // Shows the level-solved popup modally over its shade and answers the name of the
    // button that closed it; "NextLevel" is grayed unless a next level is open. "" without
    // a screen manager or while the game loop has stopped.
    std::string ShowGameAward(bool nextLevelAvailable);

    // The interface's own binding of that name, looked up before its objects: none.
    virtual bool FindUIBinding(const std::string & name, zyn::RefCounterPtr<UIBinding> & out);
    // Where an object collected by a script without a target flies: the interface's "Menu"
    // element; out stays null without one.
    void MakeDefaultCollectBinding(zyn::RefCounterPtr<UIBinding> & out);
    // An object of that name in the interface's objects.
    bool LocateObject(const std::string & name, zyn::RefCounterPtr<PositionBinding> & out) override;

    void CalcScene() override;
    void RenderScene() override;

    zyn::Screen & GetToolScreen() override { return *this; }
    GameToolPanel & GetToolPanel() override;
    // Stays on the screen until the screen goes; the full interface drops it when the
    // location screen changes.
    void AddTransientObject(zyn::TObject & object) override;
    // Null until the hint effect of the location exists.
    zyn::RefCounterPtr<GameToolHintEffect> CreateHintEffect(LocObject & object, const std::string & tool) override;

    // The buttons of the loop codes end the game screen's loop ("Settings" 5,
    // "Instructions" 9, "MainMenu" 10, "Restart" 14, "CloseProgram" 15, "ChooseBox" 16,
    // "ChooseLevel" 17, "SkipLevel" 18); then every click is told to the sinks.
    void OnButtonClick(zyn::TButton & button) override;

private:
    GameState & m_GameState;
    zyn::ScreenManager * m_pManager = nullptr;
    GameScreenLoopController * m_pLoop = nullptr;
    zyn::RefCounterPtr<Remark> m_Remark;
    zyn::ScreenRefCounterPtr<LevelSolvedPopup> m_LevelSolved;
    zyn::ScreenRefCounterPtr<LocationScreen> m_LocationScreen;
    zyn::RefCounterPtr<HOCollector> m_Collector;
    std::unique_ptr<GameCheatList> m_Cheats;
    std::vector<zyn::RefCounterPtr<HOPanel>> m_Panels;
    zyn::RefCounterPtr<HOPanel> m_CurrentPanel;
    zyn::RefCounterPtr<UIPanel> m_UIPanel;
};

} // namespace TarnelCore
