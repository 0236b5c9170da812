/*
 * Runs the click penalty as a modal popup that times itself. Activation reads the penalty length
 * and the message template, traps input and plays the start cue. Each CalcScene subtracts the
 * clock's frame delta and rewrites "{n}"; once the time is used up, it releases the trap and ends
 * the screen loop with Ok.
 */
#include "game/ui/ClickPenaltyPopup.h"

#include "engine/graphics/fonts/Text.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/StringUtils.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/ui/PlayCue.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

zyn::TScreenSettings PenaltySettings()
{
    return zyn::TScreenSettings(zyn::XmlPath("project/Popups/ClickPenalty"), zyn::e_TScreenType::Popup, nullptr);
}

// The whole seconds left, rounded up; a time beyond any penalty shows as a long one instead of
// overflowing the conversion.
std::string SecondsText(float timeLeft)
{
    // 2.1 seconds left shows "3" and 0.4 shows "1", so the count never shows "0" while running.
    return std::to_string(static_cast<long long>(std::ceil(std::min(timeLeft, 1.0e9f))));
}

} // namespace

ClickPenaltyPopup::ClickPenaltyPopup(zyn::GameContext & context, zyn::ProgressInfo progress)
    : TModalScreen(context, progress, PenaltySettings())
{
    // Without a "Message" object the pointer stays null and only the timing runs.
    GetObjects().FindTypedObject("Message", m_pMessage);
}

ClickPenaltyPopup::~ClickPenaltyPopup() = default;

void ClickPenaltyPopup::Configure()
{
    if (m_pMessage) {
        m_Template = zyn::GetTextOfTextId(m_pMessage->GetTextId());
    }
    m_TimeLeft = zyn::EasySettings(zyn::XmlPath("project/GameParameters/ClickPenalty"))
                     ->GetFloatWithin("PenaltyTime", 5.0f, 0.0f, c_MaxPenaltyTime);
}

void ClickPenaltyPopup::OnActivate()
{
    TModalScreen::OnActivate();
    // This comes after the base activation, so each showing starts a full penalty.
    Configure();
    SetEventsTrap(true, true);
    PlayCue(GetContext(), "penalty_on");
}

void ClickPenaltyPopup::OnDeactivate()
{
    PlayCue(GetContext(), "penalty_off");
}

void ClickPenaltyPopup::CalcScene()
{
    m_TimeLeft -= GetClock().GetTimeDelta();
    if (m_TimeLeft <= 0.0f) {
        ReleaseEventsTrap();
        if (IsScreenLoopRunning()) {
            QuitScreenLoop(zyn::e_ModalResult::Ok);
        }
        return;
    }
    if (!m_pMessage) {
        return;
    }
    std::string text = m_Template;
    zyn::ReplaceAll(text, "{n}", SecondsText(m_TimeLeft));
    // The text is set only when the shown number changes, about once a second.
    if (text != m_pMessage->GetText().GetText()) {
        m_pMessage->GetText().SetText(text, false);
    }
}

} // namespace TarnelCore
