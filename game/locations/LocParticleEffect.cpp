/*
 * Runs one instance of a location's particle sample. It registers as a sink of its drawing layer,
 * which drives stepping through OnLayerCalc and drawing through OnLayerRender. A bound effect
 * finds the object of that layer and each step moves the emitter onto it, emitting only while the
 * object shows. Stop, a script's end through OnMakerStopped, or the emitter dying moves it toward
 * finished, and the transition sends OnParticleEffectOver once.
 */
#include "game/locations/LocParticleEffect.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocParticleSample.h"
#include "game/locations/Location.h"

namespace TarnelCore {

LocParticleEffect::LocParticleEffect(LocParticleSample & sample, zyn::TParticleEmitter & emitter,
                                     LocLayer & drawingLayer, int renderLayer)
    : m_pSample(&sample), m_pEmitter(&emitter), m_RenderLayer(renderLayer), m_pDrawingLayer(&drawingLayer)
{
    // Charged to the script that is running now, which later brings OnMakerStopped.
    ChargeToRunningScript();
    m_pDrawingLayer->GetLayerEvents().AddSink(*this);
    if (sample.IsBound()) {
        // A null result leaves the effect unbound, finishing like any other.
        m_pBoundObject = LocFolder::FindObjectByExtractId(sample.GetLocation().GetLevelFolders(),
                                                         drawingLayer.GetExtractId());
    }
}

LocParticleEffect::~LocParticleEffect()
{
    // Pairs with the registration in the constructor, so the layer stops calling a destroyed
    // effect.
    m_pDrawingLayer->GetLayerEvents().RemoveSink(*this);
}

zyn::ParticleEmitter & LocParticleEffect::GetEmitter() const
{
    return m_pEmitter->GetEmitter();
}

void LocParticleEffect::Stop(bool immediate)
{
    // Live particles keep moving and drawing unless immediate ends the effect at once.
    GetEmitter().SetEmitting(false);
    m_Stopping = true;
    m_Immediate = immediate;
}

bool LocParticleEffect::IsFinished() const
{
    const bool nothingShows = !GetEmitter().IsAlive() || m_Immediate;
    // A bound effect waits for its object to show again unless it is stopping; once it is,
    // it goes like any other, so that repeated starts do not pile up.
    const bool noRestart = m_Stopping || (!m_pBoundObject && GetEmitter().GetRestartDelay() < 0.0f);
    return nothingShows && noRestart;
}

void LocParticleEffect::FollowBoundObject()
{
    LocObject & object = *m_pBoundObject;
    zyn::ParticleEmitter & emitter = GetEmitter();
    // The offset from the object's position to its centre places the emitter at the object's
    // centre.
    emitter.Placement().SetTranslation(object.GetCenter() - object.GetPosition(), zyn::e_ValueTerm::Term0);
    const LocObjectGameState & state = object.GetGameState();
    const bool emit = !m_Stopping && state.IsExisting() && !state.IsHidden() &&
                      object.GetImage().GetAlpha(zyn::e_ValueTerm::Combined) != 0.0f;
    // Set only on a change, so an unchanged state leaves the emitter as it is.
    if (emitter.IsEmitting() != emit) {
        emitter.SetEmitting(emit);
    }
}

void LocParticleEffect::OnLayerCalc(LocLayer & /*layer*/, float frameTime)
{
    if (m_pBoundObject) {
        // Follow before stepping so the step uses this frame's placement and emission.
        FollowBoundObject();
    }
    // The state before the step lets the event go out only on the frame where finishing starts,
    // not on every later frame.
    const bool finishedBefore = IsFinished();
    if (zyn::IsObjectProcessed(*m_pEmitter, m_pEmitter->GetScreen().GetContext())) {
        m_pEmitter->CalcScene(frameTime);
    }
    if (IsFinished() && !finishedBefore) {
        // A sink may drop the last outside reference during the signal; this keeps the effect
        // alive until Signal returns.
        const zyn::RefCounterPtr<LocParticleEffect> keep(this);
        Signal(&LocParticleEffectEventSink::OnParticleEffectOver, *this);
    }
}

void LocParticleEffect::OnMakerStopped()
{
    // Already finished means the event has gone out; this avoids a second one.
    if (IsFinished()) {
        return;
    }
    Stop(true);
    const zyn::RefCounterPtr<LocParticleEffect> keep(this);
    Signal(&LocParticleEffectEventSink::OnParticleEffectOver, *this);
}

void LocParticleEffect::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    // Drawn only in the pass of its own render layer, and only while the emitter is processed in
    // its screen's context.
    if (renderLayer == m_RenderLayer && zyn::IsObjectProcessed(*m_pEmitter, m_pEmitter->GetScreen().GetContext())) {
        m_pEmitter->Render();
    }
}

} // namespace TarnelCore
