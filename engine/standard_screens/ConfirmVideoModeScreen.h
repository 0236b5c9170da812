#pragma once

#include "engine/standard_screens/MessageScreen.h"

#include <string>

namespace zyn {
namespace impl {

// The message that asks whether to keep a new video mode. It counts "DisplayTime" seconds
// (10 unless the message's node says otherwise) down from the start of each loop, shows the
// whole seconds left in place of "{time}" in its text, and answers cancel when the time is
// up. Only "Yes" answers yes; outside clicks are ignored.
class ConfirmVideoModeScreen : public MessageScreen {
public:
    static constexpr float c_DefaultDisplayTime = 10.0f;

    // The popup is described at screenPath, the message (texts, buttons, "DisplayTime") at
    // messagePath; the text of the countdown is the message path's "Message" text.
    ConfirmVideoModeScreen(GameContext & context, ProgressInfo progress, const XmlPath & screenPath,
                           const XmlPath & messagePath);

    float GetRemainingTime() const { return m_Remaining; }

    void Recreate(ProgressInfo progress) override;
    void CalcScene() override;
    void OnButtonClick(TButton & button) override;

protected:
    void OnInitScreenLoop(bool continued) override;

private:
    XmlPath m_MessagePath;
    float m_DisplayTime;
    float m_Remaining;
};

} // namespace impl
} // namespace zyn
