#pragma once

#include "engine/standard_screens/MenuScreen.h"

namespace zyn {
class TButton;
}

namespace Brim {

// The game's main menu ("framework/Screens/MainMenu"): the engine's menu with the game's
// "Play" button, which must be there. While "Play" is not grayed, Control+N+M held together
// end the loop with "Cheat"; while it is grayed, no button does anything. The ambient sounds
// of locations ("locenv") stop whenever the menu comes up.
class BrimMenuScreen : public zyn::MenuScreen {
public:
    static constexpr const char * c_Path = "framework/Screens/MainMenu";
    static constexpr const char * c_CheatResult = "Cheat";
    static constexpr const char * c_LocationSoundTag = "locenv";

    BrimMenuScreen(zyn::ScreenManager & manager, zyn::ProgressInfo progress);
    ~BrimMenuScreen() override;

    void Recreate(zyn::ProgressInfo progress) override;

    zyn::TButton & GetPlayButton() const { return *m_pPlay; }

protected:
    void OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key) override;
    void OnButtonClick(zyn::TButton & button) override;
    void OnScreenShow() override;

private:
    bool IsPlayGrayed() const;

    zyn::RefCounterPtr<zyn::TButton> m_pPlay;
};

} // namespace Brim
