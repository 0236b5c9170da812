#pragma once

#include "engine/graphics/drawables/DummyCapableGraphic.h"
#include "engine/tobjects/TObject.h"

#include <string>

namespace zyn {

// The invisible object of an animation whose object the screen does not have, so that the
// animation still runs: it draws nothing, takes no input and has a graphic that covers nothing.
class TObjectDummy : public TObject {
public:
    TObjectDummy(Screen & screen, const std::string & name);

    std::string GetObjectName() const override { return m_Name; }
    void UpdateLocalizedResources() override {}
    RefCounterPtr<TObject> Clone() const override;
    void CalcScene(float) override {}
    void Render() override {}
    Graphic * GetGraphic() const override { return m_pGraphic.Get(); }

private:
    std::string m_Name;
    RefCounterPtr<DummyCapableGraphic> m_pGraphic;
};

} // namespace zyn
