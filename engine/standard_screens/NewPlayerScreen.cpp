/*
 * Runs a modal popup where the player types a name for a new profile. The OK button is grayed
 * while the trimmed name is empty, and Cancel is grayed when cancelling is not allowed. Confirming
 * refuses names of existing players with an error message and keeps the popup open. Otherwise it
 * creates the player and makes it active, answering ok, or cancel with an error message if that
 * throws. A suggested name given before showing is applied at the start of the loop and forgotten
 * when the loop ends.
 */
#include "engine/standard_screens/NewPlayerScreen.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TEdit.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TObjectList.h"

namespace zyn {

namespace {

// A required object found anywhere in the description, panels included.
template <class T>
void GetRequiredDeep(const TObjectList & objects, const std::string & name, RefCounterPtr<T> & out)
{
    // A deep search covers objects inside panels; if it finds nothing, the plain lookup on the
    // top-level list is the fallback.
    if (!objects.FindTypedObjectDeep(name, out)) {
        objects.GetTypedObject(name, out);
    }
}

} // namespace

NewPlayerScreen::NewPlayerScreen(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath)
    : TModalScreen(manager.GetContext(), progress, TScreenSettings(settingsPath, e_TScreenType::Popup, nullptr)),
      m_Manager(manager),
      m_SettingsPath(settingsPath)
{
    const TObjectList & objects = GetObjects();
    GetRequiredDeep(objects, "Edit", m_pEdit);
    GetRequiredDeep(objects, "OK", m_pOk);
    // Cancel is optional, so m_pCancel may stay null and every use checks it.
    objects.FindTypedObjectDeep("Cancel", m_pCancel);
    // OK starts grayed when the edit field begins empty.
    UpdateButtons();
}

void NewPlayerScreen::SetAllowCancel(bool allow)
{
    m_AllowCancel = allow;
    UpdateButtons();
}

void NewPlayerScreen::SetInitialPlayerName(const std::string & name)
{
    m_InitialName = name;
    // Shown at once and also stored, so OnInitScreenLoop applies it again when the loop starts.
    m_pEdit->SetPresetText(name);
}

std::string NewPlayerScreen::GetPlayerName() const
{
    // Only spaces and tabs are trimmed, so a name of blanks counts as empty.
    return TrimString(" \t", m_pEdit->GetText());
}

void NewPlayerScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<NewPlayerScreen> replacement(new NewPlayerScreen(m_Manager, progress, m_SettingsPath));
    // The replacement keeps the typed text, the focus and the cancel rule; the suggested name is
    // not carried over.
    replacement->m_pEdit->SetText(m_pEdit->GetText());
    if (m_pEdit->HasKeyboardFocus()) {
        replacement->m_pEdit->SetKeyboardFocus();
    }
    replacement->SetAllowCancel(m_AllowCancel);
    HandleRecreate(replacement.Get());
}

void NewPlayerScreen::HandleOutsideMouseClick(const MouseInputButtonEvent &)
{
    // Like Escape, this does nothing while cancelling is not allowed.
    OnCancel();
}

void NewPlayerScreen::OnKeyDown(KeyboardInput & input, e_Key key)
{
    if (key == e_Key::Escape) {
        OnCancel();
        return;
    }
    // Only the virtual return key confirms here, and not while Alt is held.
    if (key == e_Key::VirtualReturn && !input.IsKeyDown(e_Key::Alt)) {
        OnConfirm();
    }
}

void NewPlayerScreen::OnButtonClick(TButton & button)
{
    if (&button == m_pOk.Get()) {
        OnConfirm();
    } else if (&button == m_pCancel.Get()) {
        OnCancel();
    } else {
        TModalScreen::OnButtonClick(button);
    }
}

void NewPlayerScreen::OnEditChange(TEdit &)
{
    UpdateButtons();
}

void NewPlayerScreen::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    // A suggested name goes as soon as the player types one of their own.
    m_pEdit->SetPresetText(m_InitialName);
    UpdateButtons();
}

void NewPlayerScreen::OnQuitScreenLoop()
{
    TModalScreen::OnQuitScreenLoop();
    // The suggestion is dropped so that a later showing starts without it unless it is set again.
    m_InitialName.clear();
}

void NewPlayerScreen::OnScreenShow()
{
    TModalScreen::OnScreenShow();
    m_pEdit->SetKeyboardFocus();
}

void NewPlayerScreen::UpdateButtons() const
{
    m_pOk->SetGrayed(GetPlayerName().empty());
    if (m_pCancel) {
        m_pCancel->SetGrayed(!m_AllowCancel);
    }
}

void NewPlayerScreen::OnConfirm()
{
    // OK is grayed exactly when the trimmed name is empty, so empty names are never created.
    if (m_pOk->IsGrayed()) {
        return;
    }
    PlayerManager & players = PlayerManager::Instance();
    const std::string name = GetPlayerName();
    RefCounterPtr<Player> existing;
    if (players.GetPlayer(name, existing)) {
        // The popup stays open so the player can choose another name.
        m_Manager.ShowErrorMessage(GetFrameworkText("Messages/ExistingPlayer"));
        return;
    }
    try {
        RefCounterPtr<Player> created;
        players.CreateNewPlayer(name, created);
        players.SetActivePlayer(*created);
    } catch (const Exception & exception) {
        // The player the caller would go on with does not exist, or is not the active one.
        m_Manager.ShowErrorMessage(exception.what());
        // The popup closes with cancel even though the player asked to confirm.
        QuitScreenLoop(e_ModalResult::Cancel);
        return;
    }
    QuitScreenLoop(e_ModalResult::Ok);
}

void NewPlayerScreen::OnCancel()
{
    if (m_AllowCancel) {
        QuitScreenLoop(e_ModalResult::Cancel);
    }
}

} // namespace zyn
