/*
 * Builds the trophy popup from its XML objects and drives it by screen time. ReadTiming runs first
 * so that m_Timing and the fade speed are set; then the texts are found, and the icon and its
 * animations are made. Each CalcScene fades the texts in, plays the open animation and then the
 * show animation, and enables the particles and the close hint in turn before the modal base
 * updates.
 */
#include "game/ui/GameAwardPopup.h"

#include "engine/animation/ScreenAnimationExtraLoader.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineSpriteTObject.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/trophies/TrophyInfo.h"
#include "game/ui/FloatList.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char * const c_Animations = "development/Screens/MatchAnimations";

zyn::TScreenSettings AwardSettings()
{
    return zyn::TScreenSettings(zyn::XmlPath(GameAwardPopup::c_Path), zyn::e_TScreenType::Popup, nullptr);
}

} // namespace

GameAwardPopup::GameAwardPopup(zyn::GameContext & context, const TrophyInfo & trophy)
    : TModalScreen(context, zyn::ProgressInfo::NoProgress(), AwardSettings())
{
    ReadTiming();
    const zyn::TObjectList & objects = GetObjects();
    // The required objects use GetTypedObject; NewTrophy is looked up with FindTypedObject and may
    // stay null, which CalcScene checks before using it.
    objects.GetTypedObject("Caption", m_pCaption);
    objects.GetTypedObject("AwardName", m_pAwardName);
    objects.GetTypedObject("HowToClose", m_pHowToClose);
    objects.FindTypedObject("NewTrophy", m_pNewTrophy);
    m_pAwardName->SetDetachedFromXml(true);
    m_pAwardName->GetText().SetText(trophy.GetTitle(), false);
    CreateIcon(trophy);
    CreateAnimations();
}

GameAwardPopup::~GameAwardPopup() = default;

void GameAwardPopup::ReadTiming()
{
    const zyn::RefCounterPtr<zyn::SettingsNode> properties = GetPropertiesNode();
    const std::vector<float> timing = ReadFloatList(properties->GetString("Timing", std::string()));
    // Missing numbers stay 0 and extra ones are ignored: "0.5,1" gives {0.5, 1, 0}, so HowToClose
    // fades in from the first frame.
    std::copy_n(timing.begin(), std::min(timing.size(), c_TimingCount), m_Timing.begin());
    const float fadeDuration = properties->GetFloat("TextFadeDuration", 1.0f);
    // A fade of no time would make an endless speed, and an endless speed times a frame of
    // no time an undefined alpha: such texts are simply shown.
    m_FadeAtOnce = !(fadeDuration > 0.0f);
    // The negated test also catches a NaN duration. A duration of 0.5 gives a speed of 2, so a
    // frame of 1/60 s adds about 0.033 alpha.
    m_FadeSpeed = m_FadeAtOnce ? 0.0f : 1.0f / fadeDuration;
}

void GameAwardPopup::CreateIcon(const TrophyInfo & trophy)
{
    zyn::RefCounterPtr<zyn::SettingsNode> sample;
    GetObjectNode().GetExistingChild("Sample/Trophy", false, sample);
    m_pIcon = new zyn::TImage(*this, *sample, std::string(), trophy.GetName() + "_a");
    GetObjects().InsertObjects(zyn::TObjectList::Objects{m_pIcon.Get()}, m_pNewTrophy.Get());
}

void GameAwardPopup::CreateAnimations()
{
    const zyn::SettingsNode & sample = m_pIcon->GetObjectNode();
    const std::string openName = sample.GetString("OpenAnimation", std::string());
    const std::string showName = sample.GetString("ShowAnimation", std::string());
    // With neither animation named no sprite is made, so the open and show pointers stay null and
    // CalcScene skips both.
    if (openName.empty() && showName.empty()) {
        return;
    }
    m_pIconSprite = new zyn::TimelineSpriteTObject(*m_pIcon);
    const zyn::ScreenAnimationExtraLoader loader(c_Animations);
    if (!openName.empty()) {
        loader.CreateAnimation(openName, *m_pIconSprite, nullptr, m_pOpenAnimation, zyn::e_ValueTerm::Term1);
    }
    if (!showName.empty()) {
        loader.CreateAnimation(showName, *m_pIconSprite, nullptr, m_pShowAnimation, zyn::e_ValueTerm::Term1);
    }
}

void GameAwardPopup::FadeIn(zyn::TText & text, float dt) const
{
    zyn::Text & graphic = text.GetText();
    const float alpha = graphic.GetAlpha(zyn::e_ValueTerm::Term0);
    graphic.SetAlpha(m_FadeAtOnce ? 1.0f : alpha + m_FadeSpeed * dt, zyn::e_ValueTerm::Term0);
}

void GameAwardPopup::CalcScene()
{
    const float dt = GetClock().GetTimeDelta();
    const float time = GetClock().GetTime();
    if (time >= m_Timing[0]) {
        FadeIn(*m_pCaption, dt);
        FadeIn(*m_pAwardName, dt);
    }
    // The open animation starts at m_Timing[1] and is dropped once over, which lets the show
    // animation and the particles run.
    if (time >= m_Timing[1] && m_pOpenAnimation) {
        m_pOpenAnimation->Animate(dt);
        if (m_pOpenAnimation->IsAnimationOver()) {
            m_pOpenAnimation.Reset();
        }
    }
    // On the frame the open animation ends the show animation already moves.
    if (!m_pOpenAnimation && m_pShowAnimation) {
        m_pShowAnimation->Animate(dt);
    }
    if (m_pNewTrophy) {
        // The particles stay disabled exactly while an open animation is pending, and are enabled
        // at once when the icon has none.
        m_pNewTrophy->SetEnabled(!m_pOpenAnimation);
    }
    if (time >= m_Timing[2]) {
        // Enabled again on every frame from m_Timing[2] on, while its alpha keeps rising.
        m_pHowToClose->SetEnabled(true);
        FadeIn(*m_pHowToClose, dt);
    }
    TModalScreen::CalcScene();
}

void GameAwardPopup::OnMouseButtonUp(zyn::MouseInput &, const zyn::MouseInputButtonEvent &)
{
    // Every button release quits with Ok, wherever it lands.
    QuitScreenLoop(zyn::ModalResult(zyn::e_ModalResult::Ok));
}

void GameAwardPopup::OnTouchesEnded(zyn::TouchInput &, const std::vector<zyn::TouchInfo> &)
{
    QuitScreenLoop(zyn::ModalResult(zyn::e_ModalResult::Ok));
}

} // namespace TarnelCore
