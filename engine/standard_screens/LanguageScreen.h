#pragma once

#include "engine/runtime/XmlPath.h"
#include "engine/screens/TModalScreen.h"
#include "engine/tobjects/TObjectList.h"

#include <string>

namespace zyn {

class ScreenManager;

// Lets the player step through the locale's languages ("Back", "Forward", the Left and Right
// keys), each step switching the game to that language for the time being. "OK", "Flag" and
// Return keep the shown language for good; Escape, any other button and a custom quit
// message go back to the language of the start. Built as a screen or as a popup.
class LanguageScreen : public TModalScreen {
public:
    LanguageScreen(GameContext & context, ProgressInfo progress, const XmlPath & settingsPath, e_TScreenType kind);

    // Runs the screen as the main screen when the player may choose and, unless forced, has
    // not chosen yet; otherwise answers ok at once.
    ModalResult ShowScreen(ScreenManager & manager, bool force);

    void Recreate(ProgressInfo progress) override;
    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    void OnButtonClick(TButton & button) override;
    void HandleUnknownButtonClick(TButton & button) override;
    void OnWindowCustomMessage(Window & window, const std::string & message) override;

protected:
    void OnInitScreenLoop(bool continued) override;

private:
    void ChangeLanguage(int offset);
    void OnOK();
    void OnCancel();
    void Reload();
    // The objects' language-dependent resources, panels' children included.
    static void UpdateLocalizedResources(const TObjectList::Objects & objects);
};

} // namespace zyn
