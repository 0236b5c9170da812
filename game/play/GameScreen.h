#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TCompositeScreen.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameStateEventSink.h"
#include "game/locations/LocationEventSink.h"
#include "game/play/GameScreenEventSink.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/FadeShieldEventSink.h"
#include "game/ui/TrophyPresenter.h"

#include <string>
#include <vector>

namespace zyn {
class ScreenManager;
class TObjectList;
} // namespace zyn

namespace TarnelCore {

class FadeShieldScreen;
class GameUIScreen;
class GameState;
class GameWaitedOp;
class HOCollector;
class HOTask;
class HOTaskWaitedOp;
class LocationScreen;
class TrophyIconPopup;
class TutorialPopup;
class UIBinding;

// The screen of play ("project/Screens/Game"): the location screen of the current location
// under the in-game interface, with the fade shield drawn on top. Every frame it advances the
// tools, the star goals and the fade shield and polls the operations that scripts wait for;
// its loop ends with the highest result code asked for, which the game runner acts on.
class GameScreen : public zyn::TCompositeScreen,
                   public GameScreenLoopController,
                   public zyn::EventSourceT<GameScreenEventSink>,
                   public GameStateEventSink,
                   public LocationEventSink,
                   public FadeShieldEventSink,
                   public TrophyListEventSink {
public:
    // Throws when a description of the screen, the interface or a popup is missing.
    GameScreen(zyn::ScreenManager & manager, GameState & gameState, zyn::ProgressInfo progress);
    ~GameScreen() override;

    GameState & GetGameState() const { return *m_pGameState; }
    zyn::ScreenManager & GetScreenManager() const { return *m_pScreenManager; }
    GameUIScreen & GetGameUI() const { return *m_pGameUI; }
    LocationScreen * GetLocationScreen() const { return m_pLocationScreen.Get(); }
    FadeShieldScreen & GetFadeShield() const { return *m_pFadeShield; }
    TutorialPopup & GetTutorialPopup() const { return *m_pTutorialPopup; }

    // The location screen to show, or null; unbinds the running task and drops the waited
    // operations when it changes.
    void SetLocationScreen(LocationScreen * screen);
    // Binds the collector to the interface, the tools, the star goals and the trophies; out
    // ends with its task. A location screen must be current. The collector that is bound
    // already stays bound as it is, with what the panel shows of it.
    void StartHOTask(HOCollector & collector, zyn::RefCounterPtr<HOTaskWaitedOp> & out);
    // The bound collector of the task while its search goes on in the current location, else
    // null. A level left for the settings, the instructions or a suspension save runs its
    // script again when it comes back: its task carries on with this collector rather than
    // with a new one, which would count only the objects still to find and lose the starred
    // one. Starting the level afresh resets the location's search, which ends this.
    HOCollector * FindRunningCollector(const HOTask & task) const;

    // Dropped while the list is being cleared.
    void AddWaitedOp(const zyn::RefCounterPtr<GameWaitedOp> & op);
    // "" asks for any operation.
    bool HasWaitedOp(const std::string & name) const;
    void CancelWaitedOps(const std::string & name);
    // Every operation goes. An operation's release may add or cancel operations: the list is
    // emptied first and the operations released afterwards, refusing additions meanwhile.
    void ClearWaitedOps();
    // Drops the operations that are done, ending the loop with 0 for each, and with 1 once
    // none is left.
    void CheckWaitedOps();
    std::size_t GetWaitedOpCount() const { return m_WaitedOps.size(); }
    // The listed operations' names in their order.
    std::vector<std::string> GetWaitedOpNames() const;

    // The interface's binding of that name, else one on an interface object of that name,
    // else one on the location object that the name refers to.
    bool FindUIBinding(const std::string & name, zyn::RefCounterPtr<UIBinding> & out) const;

    void EndLoop(int code, const std::string & argument) override;
    // A new location loop: no end has been asked for yet.
    void ResetLoopResult();
    int GetLoopResult() const override { return m_LoopResult; }
    std::string GetLoopArgument() const override { return m_LoopArgument; }

    void SetActive(bool active) override;
    void CalcScene() override;
    // True while the screen calculates a frame: the location's steps, the tools, the game
    // time and the waited operations.
    bool IsCalculating() const { return m_CalculationDepth > 0; }
    void RenderScene() override;
    // F8 restarts the location loop in debug mode.
    void OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key) override;

    void OnMusicChanged(GameState & state, const std::string & music) override;
    void OnBeginLocationLoop(Location & location) override;
    void OnEndLocationLoop(Location & location) override;
    void OnFadeShieldChanged(FadeShieldScreen & shield, bool active) override;
    void OnTrophyCollected(TrophyList & list, const std::string & id) override;

protected:
    void OnInitScreenLoop(bool continued) override;
    void OnTransitionStarted(zyn::ScreenTransition & transition) override;

private:
    void BindHOCollector(HOCollector & collector);
    void BindToolsAndStars(HOCollector * collector);
    void CloseTrophyIcons();

    zyn::RefCounterPtr<GameState> m_pGameState;
    zyn::RefCounterPtr<zyn::ScreenManager> m_pScreenManager;
    zyn::ScreenRefCounterPtr<GameUIScreen> m_pGameUI;
    zyn::ScreenRefCounterPtr<LocationScreen> m_pLocationScreen;
    zyn::ScreenRefCounterPtr<FadeShieldScreen> m_pFadeShield;
    zyn::RefCounterPtr<zyn::TObjectList> m_pObjectCache;
    zyn::RefCounterPtr<TrophyIconPopup> m_pTrophyIconPopup;
    // The trophy icons shown over this screen that may still stand; a trophy is won once, so
    // the list stays short.
    std::vector<zyn::RefCounterPtr<TrophyIconPopup>> m_TrophyIcons;
    zyn::ScreenRefCounterPtr<TutorialPopup> m_pTutorialPopup;
    int m_LoopResult = 0;
    std::string m_LoopArgument;
    std::vector<zyn::RefCounterPtr<GameWaitedOp>> m_WaitedOps;
    // The task's collector stays alive while the interface, the tools and the trophies are
    // bound to it: its waited operation may be dropped first (a loop ended during the task).
    zyn::RefCounterPtr<HOCollector> m_pBoundCollector;
    TrophyPresenter m_TrophyPresenter;
    bool m_ClearingWaitedOps = false;
    // Frames in calculation: a modal loop that the game's own code runs calculates one inside
    // another.
    int m_CalculationDepth = 0;
};

} // namespace TarnelCore
