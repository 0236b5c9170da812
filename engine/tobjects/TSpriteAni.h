#pragma once

#include "engine/graphics/sprites/SpriteAnimation.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/TSprite.h"

#include <string>

namespace zyn {

// A frame animation of a sprite texture ("TSpriteAni"), optionally turning and fading at
// constant speeds, with an optional sound ("Sound" child) that repeats while the animation
// runs.
class TSpriteAni : public TSprite {
public:
    TSpriteAni(Screen & screen, SettingsNode & node);
    ~TSpriteAni() override;

    void UpdateLocalizedResources() override;
    RefCounterPtr<TObject> Clone() const override;
    // Back to the first frame; the sound stops until the next CalcScene.
    void Reset() override;
    void CalcScene(float dt) override;
    void Render() override { m_pAnimation->Render(); }
    Sprite * GetSprite() const override { return m_pSprite.Get(); }

    SpriteAnimation & GetAnimation() const { return *m_pAnimation; }
    TSound * GetSound() const { return m_pSound.Get(); }

private:
    void LoadSound(SettingsNode & node);
    void CreateAnimation(const SettingsNode & node);

    RefCounterPtr<Sprite> m_pSprite;
    RefCounterPtr<SpriteAnimation> m_pAnimation;
    std::string m_Source;
    std::string m_SpriteName;
    RefCounterPtr<TSound> m_pSound;
};

namespace impl {

class TSpriteAniFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TSpriteAni"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
