#pragma once

#include "engine/runtime/XmlPath.h"
#include "engine/screens/TModalScreen.h"

#include <string>

namespace zyn {

class ScreenManager;
class TEdit;

// The standard popup in which the player names a new profile: "Edit" (TEdit) and "OK"
// (TButton) are required, "Cancel" (TButton) is optional. Confirming creates the player and
// makes it active; the popup answers ok only when both succeeded, cancel otherwise, so that
// a caller never goes on with a player that does not exist.
class NewPlayerScreen : public TModalScreen {
public:
    NewPlayerScreen(ScreenManager & manager, ProgressInfo progress, const XmlPath & settingsPath);

    // Whether the player may leave without a new profile; true after construction.
    void SetAllowCancel(bool allow);
    bool IsCancelAllowed() const { return m_AllowCancel; }
    // The edit field's text at the next showing only.
    void SetInitialPlayerName(const std::string & name);
    // The typed name without leading and trailing blanks.
    std::string GetPlayerName() const;

    void Recreate(ProgressInfo progress) override;
    void HandleOutsideMouseClick(const MouseInputButtonEvent & event) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnButtonClick(TButton & button) override;
    void OnEditChange(TEdit & edit) override;

protected:
    void OnInitScreenLoop(bool continued) override;
    void OnQuitScreenLoop() override;
    void OnScreenShow() override;

private:
    void UpdateButtons() const;
    void OnConfirm();
    void OnCancel();

    ScreenManager & m_Manager;
    XmlPath m_SettingsPath;
    std::string m_InitialName;
    RefCounterPtr<TEdit> m_pEdit;
    RefCounterPtr<TButton> m_pOk;
    RefCounterPtr<TButton> m_pCancel;
    bool m_AllowCancel = true;
};

} // namespace zyn
