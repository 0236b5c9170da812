#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/screens/ModalResult.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TScreen.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameStateEventSink.h"
#include "game/locations/LocationEventSink.h"
#include "game/search/HOCollectorEventSink.h"
#include "game/services/UIBindingFactory.h"
#include "game/services/UIObjectLocator.h"
#include "game/tools/GameToolUI.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/GameUIEventSink.h"
#include "game/ui/RemarkEventSink.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zyn {
class AnimateTraveling;
class ScreenManager;
class TParticleEmitter;
class TImage;
class TModalScreen;
struct Color;
} // namespace zyn

namespace TarnelCore {

class GameCheat;
class GameCheatList;
class GameUIAwards;
class GameUIIntroTutorials;
class GameUIToolEffects;
class GameState;
class HOCollector;
class ClickPenaltyPopup;
class HOPanel;
class LevelSolvedPopup;
class LocationScreen;
class Remark;
class ScoreCalculator;
class TutorialPopup;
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
                     public zyn::EventSourceT<GameUIEventSink>,
                     public LocationEventSink,
                     public HOCollectorEventSink,
                     public RemarkEventSink,
                     public GameStateEventSink,
                     public TrophyListEventSink {
public:
    // The panels and the tools only, for the tools' own use. Throws when the screen, a search
    // panel or the in-game panel cannot be built.
    GameUIScreen(GameState & gameState, zyn::ScreenManager & manager, zyn::ProgressInfo progress);
    // The interface of play. Throws also when the remark bubble, the penalty popup, the pause
    // menu, the exit question, the level-solved popup or the tutorial template cannot be built.
    GameUIScreen(GameState & gameState, zyn::ScreenManager & manager, GameScreenLoopController & loop,
                 zyn::ProgressInfo progress);
    ~GameUIScreen() override;

    // The running collector, or null between tasks.
    void SetHOCollector(HOCollector * collector);
    // The panel of the running collector's task type; null when none matches.
    HOPanel * GetCurrentPanel() const { return m_pCurrentPanel.Get(); }
    const std::vector<zyn::RefCounterPtr<HOPanel>> & GetPanels() const { return m_Panels; }
    UIPanel & GetUIPanel() const { return *m_pUIPanel; }
    // Null for an interface built without a screen manager.
    Remark * GetRemark() const { return m_pRemark.Get(); }
    HOCollector * GetHOCollector() const { return m_pCollector; }
    GameState & GetGameState() const { return m_GameState; }
    zyn::ScreenManager * GetScreenManager() const { return &m_Manager; }
    GameScreenLoopController * GetLoopController() const { return m_pLoop; }
    // The running cheat tools and their console.
    GameCheatList & GetCheats() const { return *m_pCheatList; }
    // Where an object collected by a script without a target flies: the interface's "Menu"
    // element; out stays null without one.
    void MakeDefaultCollectBinding(zyn::RefCounterPtr<UIBinding> & out);
    LevelSolvedPopup * GetLevelSolvedPopup() const;
    zyn::TModalScreen * GetPauseMenu() const { return m_pPauseMenu.Get(); }
    zyn::TModalScreen * GetExitQuestion() const { return m_pExitQuestion.Get(); }

    // The location screen that the interface serves, or null.
    void SetLocationScreen(LocationScreen * screen);
    LocationScreen * GetLocationScreen() const { return m_pLocationScreen.Get(); }
    // Drops the collector, the location screen and the remark shown: the location is left
    // for good.
    void DetachFromLocation();
    // Shows the award popups of the pending trophies, then the level-solved popup, modally
    // over their shade and answers how the latter closed (the name of its button);
    // "NextLevel" is grayed unless a next level is open. Cancel while the game loop has
    // stopped or for the tools' interface, which has no such popup.
    zyn::ModalResult ShowGameAward(bool nextLevelAvailable);

    // The interface's own binding of that name, looked up before its objects: none.
    virtual bool FindUIBinding(const std::string & name, zyn::RefCounterPtr<UIBinding> & out);
    // The current search panel's binding, for objects that fly into it; null without one.
    zyn::RefCounterPtr<UIBinding> CreateTaskPanelBinding();
    // "task_panel": the current search panel (none without one); otherwise an object of that
    // name in the interface's objects.
    bool LocateObject(const std::string & name, zyn::RefCounterPtr<PositionBinding> & out) override;

    // The in-game panel follows the play while a collector runs.
    void CalcScene() override;
    // The tools' tooltip lies above everything else.
    void RenderScene() override;

    zyn::Screen & GetToolScreen() override { return *this; }
    GameToolPanel & GetToolPanel() override;
    // Stays on the screen until the screen goes; the full interface drops it when the
    // location screen changes.
    void AddTransientObject(zyn::TObject & object) override;
    void CreateHintEffect(LocObject & object, zyn::RefCounterPtr<LocHintEffect> & out,
                          const std::string & name) override;

    // "Pause" shows the pause popup, "Menu" the pause menu, and the buttons named like a loop
    // code ("Settings", "Instructions", "MainMenu", "Restart", "CloseProgram", "ChooseBox",
    // "ChooseLevel", "SkipLevel") end the game screen's loop with it; then every click is told
    // to the sinks, after the popup it opened has closed.
    void OnButtonClick(zyn::TButton & button) override;
    // Escape opens the pause menu.
    void OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key) override;
    // A left press or a beginning touch on the bonus coin collects it.
    void OnMouseButtonDown(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnTouchesBegan(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    // The introductory tutorials, once each per saved game, while a panel's search runs; one
    // that must wait is offered again on every frame in which the interface is active.
    void OnActivate() override;

    // The pause menu ("project/Popups/PauseMenu") modally over the shade, then its command.
    void ShowPauseMenu();
    // The exit question ("project/Popups/GameExit") modally over the shade, then its answer.
    void ShowExitQuestion();
    // The plain pause popup ("project/Popups/Pause") over the location's pause shade.
    void ShowPause();
    // The location's pause shade, in its own slot above the location's other shades.
    void SetPauseShade(const zyn::Color & color, float fadeTime);
    void GoToMainMenu();
    // Acts on a command of the pause menu: the loop ends with its code after the statistics
    // event "Game navigate", "Exit" asks the exit question, anything else resumes play.
    void OnPauseMenuCommand(const std::string & command);
    // Acts on an answer of the exit question: "MainMenu" as in the menu, "CloseProgram" ends
    // the loop with LoopCloseProgram and no event, anything else resumes play.
    void OnExitAnswer(const std::string & answer);
    // Black with the alpha of "PauseFadeTransparensy" (1 or more: transparent) in the top byte.
    std::uint32_t GetPauseShadeColor() const { return m_PauseShadeColor; }
    float GetPauseFadeDuration() const { return m_PauseFadeDuration; }
    static std::uint32_t PauseShadeColor(float transparency);

    // The bonus coin shows at the vanish that brings this to 0; 0 means no coin (left).
    int GetCoinCountdown() const { return m_CoinCountdown; }
    // 1 to trunc(0.75 n) drawn with the engine's generator; 0 for fewer than two entries.
    static int DrawCoinCountdown(int searchEntries);
    // Collects the shown coin when the point (window coordinates) lies on it. True when it did.
    bool TryCollectCoin(const zyn::PointT<float> & windowPoint);
    // True while the expert-time warning should start for that many seconds left.
    static bool IsExpertWarningDue(float secondsLeft) { return secondsLeft > 9.0f && secondsLeft < 10.0f; }

    // The trophies whose award popups ShowGameAward shows first, oldest first.
    const std::deque<std::string> & GetPendingAwards() const;

    // The active cheats, kept by the cheat list in the order they were added: a cheat is
    // listed when it is active once started.
    GameCheat & AddCheat(GameCheat & cheat);
    void RemoveCheat(const std::string & name);
    GameCheat * FindCheat(const std::string & name) const;
    std::vector<std::string> GetCheatNames() const;
    // Drops every cheat once the loop ends for good (a result above LoopInstructions but LoopJump).
    void RemoveAllCheats();

    // The location's events.
    void OnEndLocationLoop(Location & location) override;
    void OnLocationMissedSearchObject(Location & location) override;
    void OnObjectFound(Location & location, LocObject & object) override;
    void OnObjectVanished(Location & location, LocObject & object) override;
    // Walking through a passage that opens takes the shown remark off at once, plays the
    // passage's entry sound and tells the location's sinks that the passage was entered; a
    // passage that does not let the player through plays its closed sound.
    void OnPassageClicked(Location & location, PassageClickInfo * info) override;
    // The collector's: three quick wrong clicks bring the penalty popup.
    void OnClickPenalty(HOCollector & collector) override;
    // A blocking remark blocks the location's input while it shows.
    void OnRemarkShown(Remark & remark, bool blocking) override;
    void OnRemarkClosed(Remark & remark) override;
    void OnGameStateReset(GameState & state) override;
    void OnGameStateLoaded(GameState & state) override;
    // A modal trophy with an award popup waits for the level's end.
    void OnTrophyCollected(TrophyList & list, const std::string & id) override;

private:
    void BuildPanels(zyn::ProgressInfo wordList, zyn::ProgressInfo pictureList);
    void ReadProperties();
    void FindOptionalObjects();
    void OfferIntroTutorials();
    void HideCoin();
    void PlaceCoin(LocObject & object);
    void StepCoin(float dt);
    void UpdateScoreText();
    void ClosePenaltyWhenOver();
    void UpdateExpertWarning();
    bool IsSpecialSearchRunning() const;
    void UpdateSpecialSearchIndicator();
    void EndLoopAfterEvent(e_LoopCode code, const char * parameter);
    void BlockLocationInput(bool block, const std::string & reason);

    GameState & m_GameState;
    zyn::ScreenManager & m_Manager;
    GameScreenLoopController * m_pLoop = nullptr;
    HOCollector * m_pCollector = nullptr;
    zyn::RefCounterPtr<Remark> m_pRemark;
    zyn::ScreenRefCounterPtr<ClickPenaltyPopup> m_pPenaltyPopup;
    int m_PenaltyId = -1;
    zyn::ScreenRefCounterPtr<zyn::TModalScreen> m_pPauseMenu;
    zyn::ScreenRefCounterPtr<zyn::TModalScreen> m_pExitQuestion;
    std::unique_ptr<GameUIAwards> m_pAwards;
    zyn::ScreenRefCounterPtr<TutorialPopup> m_pTutorialTemplate;
    zyn::ScreenRefCounterPtr<LocationScreen> m_pLocationScreen;
    std::vector<zyn::RefCounterPtr<HOPanel>> m_Panels;
    zyn::RefCounterPtr<HOPanel> m_pCurrentPanel;
    // The in-game panel while a search panel is current; the score text shows only then.
    const ScoreCalculator * m_pScoreSource = nullptr;
    zyn::RefCounterPtr<UIPanel> m_pUIPanel;
    std::unique_ptr<GameCheatList> m_pCheatList;
    std::unique_ptr<GameUIIntroTutorials> m_pIntroTutorials;
    float m_PauseFadeDuration = 0.5f;
    std::uint32_t m_PauseShadeColor = 0;
    double m_LastFindTime = 0.0;
    int m_CoinCountdown = 0;
    int m_CoinPoints = 50;
    bool m_CoinClicked = false;
    float m_CoinAlpha = 0.0f;
    zyn::RefCounterPtr<zyn::TImage> m_pCoin;
    zyn::RefCounterPtr<zyn::AnimateTraveling> m_pCoinPath;
    zyn::RefCounterPtr<zyn::TObject> m_pCoinFoundText;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pCoinFoundEmitter;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pSpecialSearchIndicator;
    zyn::RefCounterPtr<zyn::TObject> m_pExpertWarning;
    std::unique_ptr<GameUIToolEffects> m_pToolEffects;
};

} // namespace TarnelCore
