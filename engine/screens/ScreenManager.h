#pragma once

#include "engine/runtime/Color.h"
#include "engine/screens/CompositeScreen.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/GameLoopRunner.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/ModalResult.h"
#include "engine/screens/ScreenEventRelay.h"
#include "engine/screens/ScreenId.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/shell/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn {

class StandardScreens;

namespace impl {
class CursorScreen;
class SuperScreen;
class TransitionSequence;
} // namespace impl

// Everything on the display: the main screen, the popups, the overlays and the cursor
// screen, stacked as layers under one root screen on which every game loop runs. It switches
// the main screen through its transitions, shows popups and overlays in transition sequences
// of their own, runs nested loops for the main screen and modal popups, deactivates what lies
// under a modal popup and lays a shade between, reloads the layer that has the input in place
// and relays the screen events of all layers. One per run.
class ScreenManager : public virtual RefCounter, public WindowEventSink, public GameContextEventSink {
public:
    // A null factory gives the system's modal loop.
    ScreenManager(GameContext & context, ModalLoopFactory * factory);
    ~ScreenManager() override;
    ScreenManager(const ScreenManager &) = delete;
    ScreenManager & operator=(const ScreenManager &) = delete;

    // Switches to the screen through its open transition (the old one closes with its close
    // transition); with run, runs the screen's loop until it quits, the game loop stops or the
    // time limit passes. The current main screen is only resumed when run is set.
    void ShowMainScreen(Screen & screen, bool run, double timeLimit);
    void ContinueMainScreen(double timeLimit);
    // False, with out unchanged, while no screen is opening or open on the main layer.
    bool GetMainScreen(ScreenRefCounterPtr<Screen> & out) const;

    void ShowPopup(Screen & popup, ScreenId & outId);
    // Without transition the popup leaves at once; with it, after its close transition.
    void ClosePopup(const ScreenId & id, bool withTransition);
    bool IsPopupShown(const ScreenId & id) const;
    void CloseAllPopups(bool withTransition);
    // Runs the popup's loop over the deactivated layers below, with a shade under it when
    // asked; the popup closes however the loop ends. Nothing while the game loop is stopped.
    void ShowPopupModal(Screen & popup, bool shade, double timeLimit);
    // Lays the shade of modal popups, in the colour given (its alpha the opacity), over the
    // whole target above the popups shown so far, until ClosePopup(outId): for popups that
    // follow one another over one shade. Nothing without a main screen.
    void ShowScreenShade(const Color & color, ScreenId & outId);
    // Shows the message in a popup made from the standard message screen, with a shade, and
    // returns its answer; without a standard message screen, the default button's answer.
    e_ModalResult ShowMessage(const MessageDefinition & message, double timeLimit);
    // A message with the header text "Common/Attention" and one OK button; returns when the
    // player has confirmed it.
    void ShowErrorMessage(const std::string & message);

    void ShowOverlay(Screen & overlay, ScreenId & outId);
    void CloseOverlay(const ScreenId & id);

    // Runs frames until the main layer and every popup are out of transition.
    void WaitTransitionsEnd() const;
    bool IsTransitionOver() const;

    // Created on first use.
    StandardScreens & GetStandardScreens();
    const EventSourceT<ScreenEventSink> & GetScreenEvents() const { return m_Events; }
    GameContext & GetContext() const { return *m_pContext; }
    // The runner of every loop; null after ReleaseScreens.
    GameLoopRunner * GetRunner() const { return m_pRunner.Get(); }
    Screen * GetRootScreen() const { return m_pRoot.Get(); }

    // Rebuilds the layer that has the input: the active overlays, else the main screen (with
    // the cursor screen, dropping every popup), else the active popups.
    void Reload();
    // Drops every screen and the runner, so that no screen outlives the context's window,
    // renderer and sound. Called at shutdown; the manager does nothing afterwards.
    void ReleaseScreens();
    void ForceShowFramerate();

    // The layers below a modal popup: switched off and on again around its loop. The game's
    // own modal popups use them too.
    void DeactivateScreens();
    void ActivateScreens();

    void OnWindowDrawContent(Window & window) override;
    void OnWindowLowMemoryWarning(Window & window) override;
    void OnRerender(GameContext & context, float seconds) override;
    void OnProcessMessages(GameContext & context) override;

private:
    friend class impl::SuperScreen;
    class WaitTransitionsExitCondition;

    // Once per frame from the root: drops finished popup wrappers, tells the junction and,
    // once, that the contents are first ready.
    void CalcScene();
    void ClearEmptyPopups();
    void CloseTransition(Screen * wrapper) const;
    void SetScreenShade(Screen & popup);
    bool IsScreenShadePresent() const;
    void AddToLayer(CompositeScreen & layer, Screen & screen, ScreenId & outId);
    impl::TransitionSequence & GetMainSequence() const;

    RefCounterPtr<GameContext> m_pContext;
    RefCounterPtr<GameLoopRunner> m_pRunner;
    ScreenRefCounterPtr<Screen> m_pMain;
    ScreenRefCounterPtr<Screen> m_pCursor;
    ScreenRefCounterPtr<Screen> m_pRoot;
    ScreenRefCounterPtr<CompositeScreen> m_pPopups;
    ScreenRefCounterPtr<CompositeScreen> m_pOverlays;
    std::unique_ptr<StandardScreens> m_pStandardScreens;
    ScreenEventRelay m_Events;
    std::vector<std::vector<ScreenRefCounterPtr<Screen>>> m_DeactivationStack;
    bool m_ContentsReady = false;
};

} // namespace zyn
