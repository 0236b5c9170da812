#pragma once

#include "engine/screens/TModalScreen.h"

#include <array>
#include <vector>

namespace zyn {
class TImage;
class TParticleEmitter;
class TText;
class TimelineAnimation;
class TimelineSprite;
} // namespace zyn

namespace TarnelCore {

class TrophyInfo;

// The modal popup of "project/Popups/GameAward" that announces a trophy: its title in
// "AwardName" under the "Caption", its icon (the sprite id + "_a" of the "Sample/Trophy"
// placeholder's atlas) with an open and then a show animation of
// "development/Screens/MatchAnimations", the optional "NewTrophy" particles once the open
// animation is over, and "HowToClose". "Timing" (seconds, ","-separated) holds when the texts
// start fading in, when the open animation starts and when "HowToClose" appears;
// "TextFadeDuration" (1 s) is the time of a fade from alpha 0 to 1. Any button release or
// ended touch ends it with ok; nothing else does.
class GameAwardPopup : public zyn::TModalScreen {
public:
    static constexpr const char * c_Path = "project/Popups/GameAward";
    static constexpr std::size_t c_TimingCount = 3;

    // Throws when "Caption", "AwardName", "HowToClose" or "Sample/Trophy" is missing.
    GameAwardPopup(zyn::GameContext & context, const TrophyInfo & trophy);
    ~GameAwardPopup() override;

    const std::array<float, c_TimingCount> & GetTiming() const { return m_Timing; }
    zyn::TImage & GetIcon() const { return *m_pIcon; }
    bool HasOpenAnimation() const { return m_pOpenAnimation.Get() != nullptr; }
    zyn::TimelineAnimation * GetShowAnimation() const { return m_pShowAnimation.Get(); }

    void CalcScene() override;
    void OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    // Escape does not close an award.
    void OnKeyDown(zyn::KeyboardInput &, zyn::e_Key) override {}

private:
    void ReadTiming();
    void CreateIcon(const TrophyInfo & trophy);
    void CreateAnimations();
    // Raises the text's alpha by one frame of the fade.
    void FadeIn(zyn::TText & text, float dt) const;

    std::array<float, c_TimingCount> m_Timing{};
    // Alpha units per second; zero or negative fade durations show the texts at once.
    float m_FadeSpeed = 1.0f;
    bool m_FadeAtOnce = false;
    zyn::RefCounterPtr<zyn::TText> m_pCaption;
    zyn::RefCounterPtr<zyn::TText> m_pAwardName;
    zyn::RefCounterPtr<zyn::TText> m_pHowToClose;
    zyn::RefCounterPtr<zyn::TImage> m_pIcon;
    zyn::RefCounterPtr<zyn::TimelineSprite> m_pIconSprite;
    zyn::RefCounterPtr<zyn::TimelineAnimation> m_pOpenAnimation;
    zyn::RefCounterPtr<zyn::TimelineAnimation> m_pShowAnimation;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pNewTrophy;
};

} // namespace TarnelCore
