#pragma once

#include "engine/screens/ScreenId.h"
#include "engine/screens/TModalScreen.h"

namespace zyn {
class ScreenManager;
}

namespace TarnelCore {

class TrophyInfo;

// The small popup that announces a trophy collected during play without stopping the game:
// its description (the game screen's template is "project/Popups/TrophyIcon") with the
// trophy's icon, the sprite id + "_a" of the atlas that "Placeholder/Icon" names, drawn over
// its other objects. It closes itself after "ShowTime" seconds (2) of its own frames, or when
// the screen it announces the trophy over closes. Every trophy gets a popup of its own, so
// several may stand at once.
class TrophyIconPopup : public zyn::TModalScreen {
public:
    static constexpr const char * c_Path = "project/Popups/TrophyIcon";

    TrophyIconPopup(zyn::GameContext & context, zyn::ProgressInfo progress, const zyn::TScreenSettings & settings);
    ~TrophyIconPopup() override;

    // A new popup of the template's description, presented for the trophy.
    static zyn::RefCounterPtr<TrophyIconPopup> Show(const TrophyInfo & trophy, const TrophyIconPopup & templatePopup, zyn::ScreenManager & manager);
    // Adds the trophy's icon and shows this popup through the manager, not modally.
    void Present(zyn::ScreenManager & manager, const TrophyInfo & trophy);
    // Closes the popup before its time is up; nothing when it is not shown.
    void Close();

    // Free once the popup has closed itself.
    const zyn::ScreenId & GetScreenId() const { return m_Id; }
    float GetRemainingTime() const { return m_Remaining; }

    void CalcScene() override;

private:
    zyn::RefCounterPtr<zyn::ScreenManager> m_pManager;
    zyn::ScreenId m_Id;
    float m_Remaining = 0.0f;
};

} // namespace TarnelCore
