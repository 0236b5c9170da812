#pragma once

#include "engine/tobjects/TText.h"

namespace zyn {

// A text that flies at a constant speed and fades out ("TFlyingText"), from the keys of a
// TText and "FlySpeed" (x, y per second) and "FadeSpeed" (alpha per second).
class TFlyingText : public TObject {
public:
    TFlyingText(Screen & screen, SettingsNode & node);

    void UpdateLocalizedResources() override { m_pText->UpdateLocalizedResources(); }
    RefCounterPtr<TObject> Clone() const override;
    // Back to the start position and alpha.
    void Reset() override;
    void CalcScene(float dt) override;
    void Render() override { m_pText->Render(); }
    Graphic * GetGraphic() const override { return m_pText->GetGraphic(); }

    // Whether the text is still visible.
    bool IsAlive() const;
    void SetDetachedFromXml(bool detached) { m_pText->SetDetachedFromXml(detached); }
    Text & GetText() const { return m_pText->GetText(); }

private:
    RefCounterPtr<TText> m_pText;
    PointT<float> m_FlySpeed;
    float m_FadeSpeed = 0.0f;
    PointT<float> m_StartPosition;
    float m_StartAlpha = 1.0f;
};

namespace impl {

class TFlyingTextFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TFlyingText"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
