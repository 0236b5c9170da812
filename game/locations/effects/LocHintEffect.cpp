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
    : m_Screen(location.GetScreen()),
      m_Object(&object),
      m_Layer(&HintLayer(object))
{
    const zyn::RefCounterPtr<zyn::TObject> clone = emitterTemplate.Clone();
    m_Emitter = static_cast<zyn::TParticleEmitter *>(clone.Get());
    m_Emitter->GetEmitter().Placement().SetAbsoluteOrigin();
    m_Layer->GetLayerEvents().AddSink(*this);
}

LocHintEffect::~LocHintEffect()
{
    m_Layer->GetLayerEvents().RemoveSink(*this);
}

zyn::ParticleEmitter & LocHintEffect::GetEmitter() const
{
    return m_Emitter->GetEmitter();
}

void LocHintEffect::Update(float frameTime)
{
    const LocObjectGameState & state = m_Object->GetGameState();
    if (state.IsFound() || !state.IsExisting()) {
        GetEmitter().SetEmitting(false);
    }
    // The sparkle is drawn among the location's layers, in the location's world: it follows
    // the object's centre there.
    GetEmitter().Placement().SetPosition(m_Object->GetCenter(), zyn::e_ValueTerm::Term0);
    if (zyn::IsObjectProcessed(*m_Emitter, m_Emitter->GetScreen().GetContext())) {
        m_Emitter->CalcScene(frameTime);
    }
}

void LocHintEffect::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    // Only the hint's own layer is heard.
    if (renderLayer == LocRenderUITop && zyn::IsObjectProcessed(*m_Emitter, m_Emitter->GetScreen().GetContext())) {
        m_Emitter->Render();
    }
}

} // namespace TarnelCore
