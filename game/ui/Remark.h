#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/ScriptWorkAccount.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"
#include "game/ui/GameUIElement.h"
#include "game/ui/RemarkEventSink.h"
#include "game/ui/RemarkUI.h"

#include <string>

namespace zyn {
class Screen;
class ScreenManager;
} // namespace zyn

namespace TarnelCore {

class GameState;
class RemarkWaitedOp;

// The remark channel of an in-game interface: the story character's one spoken line at a
// time, presented by a RemarkUI. A newer remark takes the place of the shown one only as
// its priority allows (ShowRemark). The player dismisses an unlocked remark with a click or
// touch that is not on a button, once it has been shown for more than a quarter second;
// the close happens in the next frame.
class Remark : public GameUIElement,
               public zyn::EventSourceT<RemarkEventSink>,
               public zyn::MouseInputEventSink,
               public zyn::TouchInputEventSink {
public:
    // How long a remark stands before a click may dismiss it, in seconds.
    static constexpr float c_DismissDelay = 0.25f;

    // Shows its remarks in bubbles of the manager (RemarkUIImpl) and hears the player on the
    // interface screen.
    Remark(GameState & gameState, zyn::ScreenManager & manager, zyn::Screen & interfaceScreen,
           zyn::ProgressInfo progress);
    // Shows its remarks through the given UI.
    Remark(GameState & gameState, RemarkUI & ui, zyn::Screen & interfaceScreen);
    ~Remark() override;
    Remark(const Remark &) = delete;
    Remark & operator=(const Remark &) = delete;

    GameState & GetGameState() const { return *m_pGameState; }
    RemarkUI & GetUI() const { return *m_pUI; }
    bool IsLocked() const { return m_Locked; }
    int GetPriority() const { return m_Priority; }
    float GetShownTime() const { return m_ShownTime; }

    // Whether a remark of this lock and priority may take the place of what is shown.
    bool Admits(bool locked, int priority) const;
    // Hands the line to the UI as the shown remark and signals it.
    void Present(const std::string & text, const std::string & face, const std::string & font,
                 const std::string & sound, bool blocking, bool locked, int priority);
    // Takes the remark off at once, locked or not, and signals the close.
    void Close();

    // A close asked for by the player is carried out first. A remark that a script's call
    // showed is that script's work, and closes once its frame bound has stopped the script.
    void CalcScene(float dt) override;
    // Drops the bubble at once, without a close signal.
    void Reset() override { m_pUI->Reset(); }
    void Render() override;

    void OnMouseButtonDown(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnTouchesBegan(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;

private:
    // A press anywhere that is not on a button.
    void OnPlayerPress(const zyn::MouseHitTestInfo & hit);

    // Copies of the interface screen's input sources: they share its sink lists, so the
    // remark can leave them even after the screen is gone.
    zyn::EventSourceT<zyn::MouseInputEventSink> m_MouseInput;
    zyn::EventSourceT<zyn::TouchInputEventSink> m_TouchInput;
    zyn::RefCounterPtr<GameState> m_pGameState;
    zyn::RefCounterPtr<RemarkUI> m_pUI;
    bool m_Locked = false;
    int m_Priority = 0;
    float m_ShownTime = 0.0f;
    bool m_CloseRequested = false;
    zyn::ScriptWorkAccount m_Maker;
};

// Shows the remark of a remark line "id, face, font, sound" (pieces trimmed; only the id
// is needed) when its priority allows: the project text "Remarks/" + id, its macros filled
// from the game state, with the face picture "gfx/project/game/story/" + face. Macros in the
// id choose "singular" or "plural" by the state value. The waited operation of a shown
// remark goes to waitedOp; it stays null when nothing is shown.
void ShowRemark(Remark & remark, const std::string & remarkLine, zyn::RefCounterPtr<RemarkWaitedOp> & waitedOp,
                bool blocking, bool locked, int priority);

} // namespace TarnelCore
