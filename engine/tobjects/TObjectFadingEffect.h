#pragma once

#include "engine/tobjects/FadingEffect.h"
#include "engine/tobjects/TObject.h"

namespace zyn {

// A fading effect that calculates and draws one T-object, which lives at least as long as
// the effect; the kinds differ in how they tell that the object has faded.
class TObjectFadingEffect : public FadingEffect {
public:
    explicit TObjectFadingEffect(TObject & object) : m_pObject(&object) {}

    void CalcScene(float dt) override { m_pObject->CalcScene(dt); }
    void Render() override { m_pObject->Render(); }

private:
    RefCounterPtr<TObject> m_pObject;
};

} // namespace zyn
