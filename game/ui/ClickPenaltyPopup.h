#pragma once

#include "engine/screens/TModalScreen.h"

#include <string>

namespace zyn {
class TText;
}

namespace TarnelCore {

// The popup of "project/Popups/ClickPenalty" that the in-game interface shows after too many
// wrong clicks: it takes all input for "PenaltyTime" seconds of
// "project/GameParameters/ClickPenalty" (5; from 0 to c_MaxPenaltyTime, else the default,
// named in the log) and counts them down in its optional "Message"
// text, whose "{n}" stands for the whole seconds left. The same popup serves every penalty.
class ClickPenaltyPopup : public zyn::TModalScreen {
public:
    // The longest penalty: longer ones would block a level for good.
    static constexpr int c_MaxPenaltyTime = 60;

    ClickPenaltyPopup(zyn::GameContext & context, zyn::ProgressInfo progress);
    ~ClickPenaltyPopup() override;

    // Restarts the penalty time and reads the message again.
    void Configure();
    // The interface closes the popup once this is 0 or less.
    float GetTimeLeft() const { return m_TimeLeft; }

    // Escape does not end a penalty.
    void OnKeyDown(zyn::KeyboardInput &, zyn::e_Key) override {}
    // Counts down; the objects stand still meanwhile.
    void CalcScene() override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    float m_TimeLeft = 0.0f;
    std::string m_Template;
    zyn::RefCounterPtr<zyn::TText> m_pMessage;
};

} // namespace TarnelCore
