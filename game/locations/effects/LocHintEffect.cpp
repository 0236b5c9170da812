#include "game/locations/effects/LocHintEffect.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/screens/GameContext.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationInfoScreen.h"

namespace TarnelCore {
namespace {

// An object that names an effects layer sparkles there; others in their design's own layer.
LocLayer & HintLayer(const LocObject & object)
{
    return object.GetSettings().GetEffectsLayer().empty() ? object.GetDesign().GetLayer() : object.GetEffectsLayer();
}

} // namespace

LocHintEffect::LocHintEffect(const zyn::TParticleEmitter & emitterTemplate, Location & location, LocObject & object)
    : m_pScreen(location.GetScreen()),
      m_pObject(&object),
      m_pLayer(&HintLayer(object))
{
    const zyn::RefCounterPtr<zyn::TObject> clone = emitterTemplate.Clone();
    m_pEmitter = static_cast<zyn::TParticleEmitter *>(clone.Get());
    m_pEmitter->GetEmitter().Placement().SetAbsoluteOrigin();
    m_pLayer->GetLayerEvents().AddSink(*this);
}

LocHintEffect::~LocHintEffect()
{
    m_pLayer->GetLayerEvents().RemoveSink(*this);
}

zyn::ParticleEmitter & LocHintEffect::GetEmitter() const
{
    return m_pEmitter->GetEmitter();
}

void LocHintEffect::Update(float frameTime)
{
    const LocObjectGameState & state = m_pObject->GetGameState();
    if (state.IsFound() || !state.IsExisting()) {
        GetEmitter().SetEmitting(false);
    }
    // The sparkle is drawn among the location's layers, in the location's world: it follows
    // the object's centre there.
    GetEmitter().Placement().SetPosition(m_pObject->GetCenter(), zyn::e_ValueTerm::Term0);
    if (zyn::IsObjectProcessed(*m_pEmitter, m_pEmitter->GetScreen().GetContext())) {
        m_pEmitter->CalcScene(frameTime);
    }
}

void LocHintEffect::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    // Only the hint's own layer is heard.
    if (renderLayer == LocRenderUITop && zyn::IsObjectProcessed(*m_pEmitter, m_pEmitter->GetScreen().GetContext())) {
        m_pEmitter->Render();
    }
}

} // namespace TarnelCore
