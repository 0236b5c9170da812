/*
 * Builds a sprite from the node, an optional sound child started at once when the screen is
 * active, and an animation over the sprite. Each CalcScene advances the animation and keeps the
 * sound in step: it is stopped once the animation is over, and Play is called every other frame,
 * which starts a cue only when none is held.
 */
#include "engine/tobjects/TSpriteAni.h"

#include <utility>

namespace zyn {

TSpriteAni::TSpriteAni(Screen & screen, SettingsNode & node) : TSprite(screen, node)
{
    CreateSprite(node, m_Source, m_SpriteName, m_pSprite, nullptr);
    LoadSound(node);
    CreateAnimation(node);
}

TSpriteAni::~TSpriteAni()
{
    ReleasePositionCensor(m_pSprite.Get(), GetPositionCensor());
}

void TSpriteAni::LoadSound(SettingsNode & node)
{
    RefCounterPtr<SettingsNode> soundNode;
    if (!node.GetChild("Sound", false, soundNode)) {
        return;
    }
    m_pSound = new TSound(GetScreen(), *soundNode);
    // With true, nothing starts on an inactive screen; screen activation or the next CalcScene can
    // start it later.
    m_pSound->Play(true);
}

void TSpriteAni::CreateAnimation(const SettingsNode & node)
{
    m_pAnimation = new SpriteAnimation(*m_pSprite);
    m_pAnimation->SetRotateSpeed(node.GetFloat("RotateSpeed", 0.0f));
    m_pAnimation->SetAlphaChangeSpeed(node.GetFloat("AlphaSpeed", 0.0f));
    m_pAnimation->SetFrameRate(node.GetFloat("FrameRate{os}", 0.0f));
    // "least, greatest"; a single number or other text is no pause at all.
    PointT<float> delay = node.GetValue<PointT<float>>("LoopDelay", PointT<float>(0.0f, 0.0f));
    // For example, "3, 1" is swapped to a pause of 1 to 3, and "2, 0" becomes a fixed 2.
    if (delay.y == 0.0f) {
        delay.y = delay.x;
    } else if (delay.x > delay.y) {
        std::swap(delay.x, delay.y);
    }
    // "Loop" defaults to true.
    m_pAnimation->SetFrameLoop(node.GetValue<bool>("Loop", true), delay.x, delay.y);
}

void TSpriteAni::CalcScene(float dt)
{
    // Animated first, so the over-check below sees this frame's state.
    m_pAnimation->Animate(dt);
    if (!m_pSound) {
        return;
    }
    if (m_pAnimation->IsAnimationOver()) {
        m_pSound->Stop();
    } else {
        m_pSound->Play(true);
    }
}

void TSpriteAni::Reset()
{
    m_pAnimation->Reset();
    if (m_pSound) {
        m_pSound->Stop();
    }
}

void TSpriteAni::UpdateLocalizedResources()
{
    // Uses the source and sprite name stored at construction; non-localised sources return early
    // inside.
    UpdateSpriteLocalization(GetObjectNode(), m_Source, m_SpriteName, *m_pSprite);
}

RefCounterPtr<TObject> TSpriteAni::Clone() const
{
    return new TSpriteAni(GetScreen(), GetObjectNode());
}

void impl::TSpriteAniFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                     RefCounterPtr<TObjectBase> & out) const
{
    out = new TSpriteAni(screen, node);
}

} // namespace zyn
