/*
 * Lets the player pick a language while the screen loop runs. Each step changes the locale's
 * language temporarily and then reloads the language-dependent resources of every object, panels'
 * children included. OnOK and OnCancel both quit the loop first and then settle the temporary
 * language, differing only in the flag they pass. A custom quit message settles it the same way as
 * cancel.
 */
#include "engine/standard_screens/LanguageScreen.h"

#include "engine/controls/TButton.h"
#include "engine/resources/Locale.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/WaitProgressIndicator.h"
#include "engine/services/AdsPauseSentry.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/tobjects/TPanel.h"

namespace zyn {

LanguageScreen::LanguageScreen(GameContext & context, ProgressInfo progress, const XmlPath & settingsPath,
                               e_TScreenType kind)
    : TModalScreen(context, progress, TScreenSettings(settingsPath, kind, nullptr))
{
}

ModalResult LanguageScreen::ShowScreen(ScreenManager & manager, bool force)
{
    const Locale & locale = Locale::Instance();
    // Answers ok without showing when selection is off, or when a language is already chosen and
    // the call is not forced.
    if (!locale.IsLanguageSelectionActive() || (!force && locale.IsLanguageSelected())) {
        return e_ModalResult::Ok;
    }
    // Held across the whole modal show.
    const AdsPauseSentry adsPaused;
    manager.ShowMainScreen(*this, true, 0);
    return GetModalResult();
}

void LanguageScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<LanguageScreen> replacement(new LanguageScreen(
        GetContext(), progress, GetObjectNode().GetPath(), GetTScreenSettings().GetTScreenType()));
    HandleRecreate(replacement.Get());
}

void LanguageScreen::OnKeyDown(KeyboardInput & input, e_Key key)
{
    switch (key) {
    case e_Key::Escape:
        OnCancel();
        return;
    case e_Key::Left:
        ChangeLanguage(-1);
        return;
    case e_Key::Right:
        ChangeLanguage(1);
        return;
    case e_Key::VirtualReturn:
        // Return with Alt held does not confirm.
        if (!input.IsKeyDown(e_Key::Alt)) {
            OnOK();
        }
        return;
    default:
        return;
    }
}

void LanguageScreen::OnButtonClick(TButton & button)
{
    const std::string name = button.GetObjectName();
    if (name == "Back") {
        ChangeLanguage(-1);
    } else if (name == "Forward") {
        ChangeLanguage(1);
    } else if (name == "OK" || name == "Flag") {
        OnOK();
    } else {
        HandleUnknownButtonClick(button);
    }
}

void LanguageScreen::HandleUnknownButtonClick(TButton &)
{
    OnCancel();
}

void LanguageScreen::OnWindowCustomMessage(Window &, const std::string & message)
{
    // Other custom messages are ignored.
    if (!IsCustomQuitMessage(message)) {
        return;
    }
    // The loop ends with the message as its result, and the language is settled with the same flag
    // as cancel.
    QuitScreenLoop(ModalResult(message));
    Locale::Instance().ApplyTemporaryLanguage(true);
}

void LanguageScreen::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    // Reloading after the base initialisation makes each start or continuation of the loop show
    // the current language.
    Reload();
}

void LanguageScreen::ChangeLanguage(int offset)
{
    Locale::Instance().ChangeLanguage(offset, true);
    Reload();
}

void LanguageScreen::OnOK()
{
    QuitScreenLoop(e_ModalResult::Ok);
    // The wait indicator lives until the function returns, so it is up while the chosen language
    // is applied.
    const WaitProgressIndicator wait(GetContext());
    Locale::Instance().ApplyTemporaryLanguage(false);
}

void LanguageScreen::OnCancel()
{
    QuitScreenLoop(e_ModalResult::Cancel);
    Locale::Instance().ApplyTemporaryLanguage(true);
}

void LanguageScreen::Reload()
{
    UpdateLocalizedResources(GetObjects().GetObjectVector());
}

void LanguageScreen::UpdateLocalizedResources(const TObjectList::Objects & objects)
{
    // Entries that are not TObject are skipped; panels are walked recursively so nested objects
    // update too.
    for (const RefCounterPtr<TObjectBase> & object : objects) {
        auto * described = dynamic_cast<TObject *>(object.Get());
        if (!described) {
            continue;
        }
        described->UpdateLocalizedResources();
        if (const auto * panel = dynamic_cast<const TPanel *>(described)) {
            UpdateLocalizedResources(panel->GetObjects().GetObjectVector());
        }
    }
}

} // namespace zyn
