/*
 * Runs an advice's particle emitter from the events of its object's effects layer. Each calc event
 * first counts down a random start delay while the object shows. After that it places the emitter
 * on the object's centre, sets whether it emits and advances it, and each render event draws it on
 * the top render layer. Once it is stopped and no longer alive, or stopped by its maker, it drops
 * the emitter and signals OnEffectOver.
 */
#include "game/locations/effects/LocAdviceEffect.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/Random.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/services/GameExtraSettingsObserver.h"

#include <utility>

namespace TarnelCore {
namespace {

bool IsProcessed(const zyn::TParticleEmitter & emitter)
{
    return zyn::IsObjectProcessed(emitter, emitter.GetScreen().GetContext());
}

} // namespace

LocAdviceEffect::LocAdviceEffect(LocObject & object, zyn::TParticleEmitter & emitter)
    : m_pObject(&object), m_pLayer(&object.GetEffectsLayer()), m_pEmitter(&emitter)
{
    const zyn::SettingsNode & node = emitter.GetObjectNode();
    float minimum = node.GetFloat("Properties/MinStartDelay", 0.0f);
    // The maximum defaults to the minimum, so a single key gives a fixed delay, and reversed
    // bounds are swapped.
    float maximum = node.GetFloat("Properties/MaxStartDelay", minimum);
    if (maximum < minimum) {
        std::swap(minimum, maximum);
    }
    // The draw scales the span: bounds of 1 and 3 seconds with a draw of half c_Max give a delay
    // of 2.
    m_StartDelay = minimum + (maximum - minimum) * static_cast<float>(zyn::Random::Next()) /
                                 static_cast<float>(zyn::Random::c_Max);
    m_pLayer->GetLayerEvents().AddSink(*this);
    emitter.GetEmitter().Placement().SetAbsoluteOrigin();
}

LocAdviceEffect::~LocAdviceEffect()
{
    m_pLayer->GetLayerEvents().RemoveSink(*this);
}

void LocAdviceEffect::Stop()
{
    m_Stopped = true;
    // Nothing was emitted yet: there are no particles to let die out.
    m_StartDelay = 0.0f;
}

bool LocAdviceEffect::IsObjectShown() const
{
    const LocObjectGameState & state = m_pObject->GetGameState();
    return state.IsExisting() && !state.IsHidden() && m_pObject->GetImage().GetAlpha(zyn::e_ValueTerm::Combined) > 0.0f;
}

void LocAdviceEffect::OnLayerCalc(LocLayer & /*layer*/, float frameTime)
{
    // After End the emitter is null, and every later event does nothing.
    if (!m_pEmitter) {
        return;
    }
    if (m_StartDelay > 0.0f) {
        if (IsObjectShown()) {
            m_StartDelay -= frameTime;
        }
        // The frame that brings the delay to 0 or below still returns, so emission starts on the
        // next frame.
        return;
    }
    zyn::ParticleEmitter & emitter = m_pEmitter->GetEmitter();
    emitter.Placement().SetPosition(m_pObject->GetCenter(), zyn::e_ValueTerm::Term0);
    emitter.SetEmitting(!m_Stopped && IsObjectShown());
    if (IsProcessed(*m_pEmitter)) {
        m_pEmitter->CalcScene(frameTime);
    }
    if (m_Stopped && !emitter.IsAlive()) {
        End();
    }
}

void LocAdviceEffect::End()
{
    // The reference keeps the effect alive through the signal if a sink releases it. The emitter
    // goes first, so IsOver already answers true to the sinks.
    const zyn::RefCounterPtr<LocAdviceEffect> keep(this);
    m_pEmitter.Reset();
    GetEffectEvents().Signal(&LocEffectEventSink::OnEffectOver, *this);
}

void LocAdviceEffect::OnMakerStopped()
{
    if (m_pEmitter) {
        m_Stopped = true;
        End();
    }
}

void LocAdviceEffect::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    if (renderLayer == LocRenderLayerTop && m_pEmitter && m_StartDelay <= 0.0f && !GameExtraSettingsObserver::Instance().IsExpertMode() &&
        IsProcessed(*m_pEmitter)) {
        m_pEmitter->Render();
    }
}

} // namespace TarnelCore
