#pragma once

#include "engine/runtime/XmlPath.h"
#include "engine/screens/TModalScreen.h"

#include <vector>

namespace zyn {
class TImage;
class TText;
} // namespace zyn

namespace Brim {

// The game's credits: a described modal screen whose credit texts roll in its scroll panel,
// with a logo that drops into place with a damped bounce, version lines filled with the
// game's version, and voice credits shown only in languages that have their text.
//
// The logo comes from "Placeholder/Logo" (its "Source" resolved to the language and
// platform variant), else from the image "Logo". "LogoSlideSpeed" (50) is its start speed,
// positive from above, else from below; "LogoSlidingFadeRatio" (0.5) shrinks each
// overshoot and is kept within [0, 1) so that the logo always comes to rest.
class BrimCreditsScreen : public zyn::TModalScreen {
public:
    BrimCreditsScreen(zyn::GameContext & context, const zyn::XmlPath & path, zyn::ProgressInfo progress);
    ~BrimCreditsScreen() override;

    void Recreate(zyn::ProgressInfo progress) override;
    void CalcScene() override;

    // Null when the description has neither a placeholder that resolves nor "Logo".
    zyn::TImage * GetLogo() const { return m_pLogo.Get(); }
    float GetLogoSpeed() const { return m_Speed; }
    float GetLogoLimit() const { return m_Limit; }
    // The sum of the vertical translation terms of the logo; 0 without a logo.
    float GetLogoOffset() const;

    static constexpr float c_MaxFadeRatio = 0.99f;

protected:
    void OnInitScreenLoop(bool continued) override;

private:
    void CreateLogo();
    void FindVersionTexts();
    void PlaceLogo();
    void UpdateVersionTexts() const;
    void StepLogo(float dt);
    void ShowVoiceCredits() const;

    zyn::XmlPath m_Path;
    zyn::RefCounterPtr<zyn::TImage> m_pLogo;
    std::vector<zyn::RefCounterPtr<zyn::TText>> m_VersionTexts;
    std::vector<zyn::RefCounterPtr<zyn::TText>> m_VersionTemplates;
    float m_FadeRatio = 0.5f;
    float m_Speed = 0.0f;
    float m_Limit = 0.0f;
};

} // namespace Brim
