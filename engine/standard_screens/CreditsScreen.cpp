#include "engine/standard_screens/CreditsScreen.h"

#include "engine/controls/TButton.h"

namespace zyn {

CreditsScreen::CreditsScreen(GameContext & context, ProgressInfo, const XmlPath & settingsPath)
    : SlideShowScreen(context, settingsPath)
{
    SetSlideSpeed(0.0f);
    SetSlideShowScreenStyle(0);
}

void CreditsScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<CreditsScreen> replacement(new CreditsScreen(GetContext(), progress, GetSettingsPath()));
    replacement->SetSlideSpeed(GetSlideSpeed());
    replacement->SetSlideShowScreenStyle(GetSlideShowScreenStyle());
    const unsigned shown = GetCurrentSlideIndex();
    // The hand-over restarts the replacement's show at its first page; this screen may be
    // gone afterwards, so only the local count is used.
    HandleRecreate(replacement.Get());
    for (unsigned page = 0; page < shown && page + 1 < replacement->GetSlideCount(); ++page) {
        replacement->Navigate(1);
    }
}

void CreditsScreen::OnButtonClick(TButton & button)
{
    QuitScreenLoop(ModalResult(button.GetObjectName()));
}

} // namespace zyn
