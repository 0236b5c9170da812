/*
 * A timed confirmation popup. The constructor reads the display time and sets up the message; each
 * loop start reloads the header and restarts the countdown; each frame lowers the count, rewrites
 * the text and cancels when the count reaches zero.
 */
#include "engine/standard_screens/ConfirmVideoModeScreen.h"

#include "engine/controls/TButton.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/StringUtils.h"
#include "engine/tobjects/TText.h"

#include <cmath>

namespace zyn {
namespace impl {

ConfirmVideoModeScreen::ConfirmVideoModeScreen(GameContext & context, ProgressInfo progress,
                                               const XmlPath & screenPath, const XmlPath & messagePath)
    : MessageScreen(context, progress, screenPath), m_MessagePath(messagePath),
      m_DisplayTime(EasySettings(messagePath)->GetFloat("DisplayTime", c_DefaultDisplayTime)),
      m_Remaining(m_DisplayTime)
{
    MessageDefinition definition;
    definition.Load(messagePath, nullptr);
    SetMessage(definition, c_InsideClicks);
}

void ConfirmVideoModeScreen::OnInitScreenLoop(bool continued)
{
    MessageScreen::OnInitScreenLoop(continued);
    MessageDefinition definition;
    definition.Load(m_MessagePath, nullptr);
    if (TText * header = GetHeaderText()) {
        header->GetText().SetText(definition.header, false);
        header->SetDetachedFromXml(true);
    }
    m_Remaining = m_DisplayTime;
}

void ConfirmVideoModeScreen::CalcScene()
{
    m_Remaining -= GetClock().GetTimeDelta();
    if (m_Remaining <= 0.0f) {
        QuitScreenLoop(e_ModalResult::Cancel);
        return;
    }
    // The Message text is fetched anew each frame, so the {time} placeholder is there to replace
    // every time.
    std::string text = GetResourceText(m_MessagePath.RootElement(), m_MessagePath.SubPath(1).String() + "/Message");
    // Rounded up: with 3.2 seconds left the text shows 4, and it shows 1 during the last second
    // before the cancel.
    ReplaceAll(text, "{time}", ToString(static_cast<int>(std::ceil(m_Remaining))));
    GetMessageText().GetText().SetText(text, false);
    MessageScreen::CalcScene();
}

void ConfirmVideoModeScreen::OnButtonClick(TButton & button)
{
    QuitScreenLoop(button.GetObjectName() == "Yes" ? e_ModalResult::Yes : e_ModalResult::Cancel);
}

void ConfirmVideoModeScreen::Recreate(ProgressInfo progress)
{
    // The replacement is built from the same screen and message paths, so its countdown starts
    // again from the full display time.
    const RefCounterPtr<ConfirmVideoModeScreen> replacement(
        new ConfirmVideoModeScreen(GetContext(), progress, GetObjectNode().GetPath(), m_MessagePath));
    HandleRecreate(replacement.Get());
}

} // namespace impl
} // namespace zyn
