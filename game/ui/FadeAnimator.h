#pragma once

#include "game/flow/GameWaitedOp.h"

#include <cstdint>

namespace zyn {
class FillRect;
class TText;
} // namespace zyn

namespace TarnelCore {

class FadeShieldScreen;

// The state of the fade shield: a window-sized colour whose alpha runs towards opaque (fade
// out) or transparent (fade in) at a constant speed, optionally with the loading text of
// "project/Screens/GameUI/LoadingText" over it. Scripts wait for it as "fade": it is done while
// no fade runs.
class FadeAnimator : public GameWaitedOp {
public:
    static constexpr std::uint32_t c_Black = 0xFF000000u;

    // A duration not above 0 becomes 1 second. Throws when the loading text's description is
    // missing.
    FadeAnimator(FadeShieldScreen & shield, float defaultDuration);
    ~FadeAnimator() override;

    const char * GetName() const override { return "fade"; }
    bool IsDone() const override { return IsOver(); }
    bool IsOver() const { return m_Direction == 0; }

    // From transparent towards the colour (ARGB); durations not above 0 take the default.
    void StartFadeOut(std::uint32_t colour, bool showText, float duration);
    // From the current alpha towards transparent, keeping colour and text.
    void StartFadeIn(float duration);

    void Update(float dt);
    void Render();

    float GetAlpha() const { return m_Alpha; }
    int GetDirection() const { return m_Direction; }
    float GetDefaultDuration() const { return m_DefaultDuration; }
    const zyn::FillRect & GetCover() const { return *m_pCover; }
    zyn::TText & GetLoadingText() const { return *m_pLoadingText; }

private:
    void Start(int direction, float duration);
    void PlaceCover();

    FadeShieldScreen & m_Shield;
    zyn::RefCounterPtr<zyn::FillRect> m_pCover;
    zyn::RefCounterPtr<zyn::TText> m_pLoadingText;
    bool m_ShowText = false;
    float m_DefaultDuration;
    std::uint32_t m_Colour = c_Black;
    float m_Alpha = 0.0f;
    float m_Speed = 1.0f;
    int m_Direction = 0;
};

} // namespace TarnelCore
