/*
 * Shows story remarks: a line "id,face,font,sound" becomes text presented through a RemarkUI, and
 * player presses dismiss it. For its whole lifetime, Remark is a mouse and touch sink of the
 * interface screen. It tracks the shown remark's lock, priority, shown time and the script account
 * that made it. CalcScene runs under that account and closes the remark when the account cannot be
 * switched to or a close was requested. ShowRemark checks Admits, resolves the text and hands back
 * a RemarkWaitedOp.
 */
#include "game/ui/Remark.h"

#include "engine/resources/TextMacros.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/ScriptWorkCharge.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/Screen.h"
#include "game/flow/GameState.h"
#include "game/services/ProjectText.h"
#include "game/ui/PluralSingularSelector.h"
#include "game/ui/RemarkUIImpl.h"
#include "game/ui/RemarkWaitedOp.h"

#include <vector>

namespace TarnelCore {
namespace {

const char * const c_FaceFolder = "gfx/project/game/story/";
const char * const c_ButtonType = "TButton";

std::string Piece(const std::vector<std::string> & pieces, std::size_t index)
{
    return index < pieces.size() ? pieces[index] : std::string();
}

// Face pieces come from scripts and saved games: one that could leave the story folder
// shows no face.
bool IsSafeFace(const std::string & face)
{
    // Rejects any face with "..", a backslash, a colon or a leading slash; e.g. "hero/smile.png"
    // passes and "../x.png" fails. The string must be non-empty because front() is read, which
    // FacePath ensures.
    return face.find("..") == std::string::npos && face.find('\\') == std::string::npos &&
           face.find(':') == std::string::npos && face.front() != '/';
}

std::string FacePath(const std::vector<std::string> & pieces)
{
    const std::string face = Piece(pieces, 1);
    return !face.empty() && IsSafeFace(face) ? c_FaceFolder + face : std::string();
}

} // namespace

Remark::Remark(GameState & gameState, zyn::ScreenManager & manager, zyn::Screen & interfaceScreen,
               zyn::ProgressInfo progress)
    : Remark(gameState, *zyn::RefCounterPtr<RemarkUI>(new RemarkUIImpl(manager, progress)), interfaceScreen)
{
}

Remark::Remark(GameState & gameState, RemarkUI & ui, zyn::Screen & interfaceScreen)
    : m_MouseInput(interfaceScreen.GetMouseInput()),
      m_TouchInput(interfaceScreen.GetTouchInput()),
      m_pGameState(&gameState),
      m_pUI(&ui)
{
    // Added here and removed in the destructor, so presses reach the remark only while it exists.
    m_MouseInput.AddSink(*this);
    m_TouchInput.AddSink(*this);
}

Remark::~Remark()
{
    m_MouseInput.RemoveSink(*this);
    m_TouchInput.RemoveSink(*this);
}

bool Remark::Admits(bool locked, int priority) const
{
    if (!m_pUI->IsShowing() || m_CloseRequested) {
        return true;
    }
    // A showing remark gives way only to an equal or higher priority, and while it is locked an
    // equal priority must itself be locked. E.g. shown locked at 2: unlocked 2 is refused, locked
    // 2 or unlocked 3 is admitted.
    return priority >= m_Priority && (!m_Locked || locked || priority > m_Priority);
}

void Remark::Present(const std::string & text, const std::string & face, const std::string & font,
                     const std::string & sound, bool blocking, bool locked, int priority)
{
    m_pUI->ShowText(text, face, font, sound);
    m_ShownTime = 0.0f;
    m_Locked = locked;
    m_Priority = priority;
    m_CloseRequested = false;
    // The current script account is kept so that CalcScene and Render run charged to it.
    m_Maker = zyn::ScriptWorkAccount::Current();
    Signal(&RemarkEventSink::OnRemarkShown, *this, blocking);
}

void Remark::Close()
{
    m_Locked = false;
    m_CloseRequested = false;
    m_Maker = zyn::ScriptWorkAccount();
    m_pUI->RequestClose();
    Signal(&RemarkEventSink::OnRemarkClosed, *this);
}

void Remark::CalcScene(float dt)
{
    zyn::ScriptWorkCharge charge;
    // Closes when the maker's account cannot be switched to or a press requested it. This happens
    // before the UI's CalcScene for the frame.
    if (!charge.Switch(m_Maker) || m_CloseRequested) {
        Close();
    }
    if (m_pUI->IsShowing()) {
        m_ShownTime += dt;
    }
    m_pUI->CalcScene(dt);
}

void Remark::Render()
{
    const zyn::ScriptWorkCharge charge(m_Maker);
    m_pUI->Render();
}

void Remark::OnMouseButtonDown(zyn::MouseInput &, const zyn::MouseInputButtonEvent & event)
{
    OnPlayerPress(event.GetHitTestInfo());
}

void Remark::OnTouchesBegan(zyn::TouchInput &, const std::vector<zyn::TouchInfo> & touches)
{
    for (const zyn::TouchInfo & touch : touches) {
        if (touch.GetTouchPhase() == zyn::e_TouchPhase::Began) {
            OnPlayerPress(touch.GetHitTestInfo());
        }
    }
}

void Remark::OnPlayerPress(const zyn::MouseHitTestInfo & hit)
{
    // Presses on buttons are ignored, so pressing a button never dismisses the remark.
    if (hit.GetObjectType() == c_ButtonType) {
        return;
    }
    // The press only requests the close, and only for an unlocked remark shown longer than
    // c_DismissDelay; CalcScene then performs it.
    if (m_pUI->IsShowing() && !m_Locked && m_ShownTime > c_DismissDelay) {
        m_CloseRequested = true;
    }
}

void ShowRemark(Remark & remark, const std::string & remarkLine, zyn::RefCounterPtr<RemarkWaitedOp> & waitedOp,
                bool blocking, bool locked, int priority)
{
    // Reset first, so a refused or empty remark returns null.
    waitedOp = nullptr;
    if (!remark.Admits(locked, priority)) {
        return;
    }
    std::vector<std::string> pieces;
    zyn::SplitString(remarkLine, pieces, ',');
    std::string id = Piece(pieces, 0);
    // Count macros in the id become "singular" or "plural", so one id picks the matching text
    // form.
    zyn::ReplaceTextMacros(id, PluralSingularSelector(remark.GetGameState()));
    bool found = false;
    std::string text = ProjectText("Remarks/" + id, &found);
    if (!found) {
        // The remark still shows, with its key, but the game maker must hear which text is missing.
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, "xml/text_project.xml: the remark '" + id +
                                                                 "' has no text Remarks/" + id + "; it shows its key.");
    }
    // The text's own macros are filled from the game state; a text that ends up empty shows
    // nothing.
    zyn::ReplaceTextMacros(text, remark.GetGameState());
    if (text.empty()) {
        return;
    }
    // Pieces 1 to 3 are the face, font and sound; a missing piece gives an empty string.
    remark.Present(text, FacePath(pieces), Piece(pieces, 2), Piece(pieces, 3), blocking, locked, priority);
    waitedOp = new RemarkWaitedOp(remark);
}

} // namespace TarnelCore
