#pragma once

#include "engine/particles/TParticleEmitter.h"
#include "engine/shell/MouseInput.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TSpriteAni.h"

#include <map>
#include <string>

namespace zyn {

// The mouse cursor that the cursor screen shows: a sprite animation whose hot spot
// ("ClickPoint{os}", in pixels of the picture) follows the mouse, spawning a particle
// effect where the player clicks: the one named after the clicked object's type under
// "ObjectClickParticleEffect", else "ClickParticleEffect".
class TCursor : public TObject, public MouseInputEventSink {
public:
    TCursor(Screen & screen, SettingsNode & node);
    ~TCursor() override;

    // Whether each calculation moves the cursor to the mouse.
    void SetAutoUpdatePosition(bool autoUpdate) { m_AutoUpdatePosition = autoUpdate; }
    SpriteAnimation & GetAnimation() const { return m_pAnimation->GetAnimation(); }
    Sprite * GetSprite() const { return m_pAnimation->GetSprite(); }

    void UpdateLocalizedResources() override {}
    RefCounterPtr<TObject> Clone() const override;
    void CalcScene(float dt) override;
    void Render() override { m_pAnimation->Render(); }
    Graphic * GetGraphic() const override { return GetSprite(); }

    // Hears every press in the window, whatever screen or filter is active.
    void OnMouseButtonDown(MouseInput & mouse, const MouseInputButtonEvent & event) override;

private:
    RefCounterPtr<TParticleEmitter> MakeClickEffect(const std::string & objectType) const;

    RefCounterPtr<TSpriteAni> m_pAnimation;
    RefCounterPtr<TParticleEmitter> m_pClickEffect;
    std::map<std::string, RefCounterPtr<TParticleEmitter>> m_ObjectClickEffects;
    bool m_AutoUpdatePosition = true;
};

namespace impl {

class TCursorFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TCursor"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl
} // namespace zyn
