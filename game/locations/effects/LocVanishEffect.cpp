/*
 * Drives a found object's vanish from the layer's calc step: the graphic first swells and turns,
 * then shrinks and fades, and then the burst and an optional trail run, both cloned from the
 * screen's "Effects" list and drawn in the layer's render pass. The effect listens to the object's
 * layer and to the location. It signals OnEffectVanished once the object is gone, or once the
 * trail has arrived, and OnEffectOver when it finishes. Finishing comes from the particles dying,
 * the location loop ending or the maker stopping; it goes through FinishNow, which runs at most
 * once and resets the graphic's scale, rotation, alpha and render layer.
 */
#include "game/locations/effects/LocVanishEffect.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/SettingsNode.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocSearchGameState.h"
#include "game/locations/Location.h"
#include "game/services/UIBinding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TarnelCore {
namespace {

const char c_SettingsPath[] = "project/Effects/SearchObjectVanish";
const char c_Bang[] = "SearchObjectVanishBang";

// Brings the three animated values back to rest: scale 1, angle 0 and full alpha.
void ResetValues(LocGraphic & image)
{
    image.SetScaling(1.0f, 1.0f, zyn::e_ValueTerm::Term0);
    image.SetRotationAngle(0.0f, zyn::e_ValueTerm::Term0);
    image.SetAlpha(1.0f, zyn::e_ValueTerm::Term0);
}

// std::fmod keeps the angle under a full turn: 350 turned by 20 gives 10.
void Turn(LocGraphic & image, float degrees)
{
    image.SetRotationAngle(std::fmod(image.GetRotationAngle(zyn::e_ValueTerm::Term0) + degrees, 360.0f),
                           zyn::e_ValueTerm::Term0);
}

bool IsProcessed(const zyn::TParticleEmitter & emitter)
{
    return zyn::IsObjectProcessed(emitter, emitter.GetScreen().GetContext());
}

// A special object is an active one of the special search.
bool IsSpecial(const LocObject & object)
{
    // The dynamic_cast yields null for a game state of another type, and that counts as not
    // special.
    const auto * state = dynamic_cast<const LocSearchGameState *>(&object.GetGameState());
    return state && state->IsActive() && state->IsSpecial();
}

} // namespace

// Each value falls back to its default when the node lacks the key. The special-search sound falls
// back to the ordinary one, so a setup with only "CadiEvent" plays that sound for both.
LocVanishEffect::Settings::Settings()
{
    const zyn::RefCounterPtr<zyn::SettingsNode> node = zyn::EasySettings(c_SettingsPath);
    zOrderTop = node->GetValue<bool>("ZOrderTop", true);
    inflateScale = node->GetFloat("InflateScale", 2.0f);
    deflateScale = node->GetFloat("DeflateScale", 0.2f);
    inflateTime = node->GetFloat("InflateTime", 0.5f);
    deflateTime = node->GetFloat("DeflateTime", 0.5f);
    inflateRotationSpeed = node->GetFloat("InflateRotationSpeed", 40.0f);
    deflateRotationSpeed = node->GetFloat("DeflateRotationSpeed", 40.0f);
    trailSpeed = node->GetFloat("TrailSpeed", 100.0f);
    cadiEvent = node->GetString("CadiEvent", std::string());
    specialCadiEvent = node->GetString("SpecialSearchCadiEvent", cadiEvent);
}

// m_pBinding is set only when the object's active effect is a UIBinding. A trail then holds the
// popup open with the token from OnPopupOpened, and RestoreObject hands that token back.
LocVanishEffect::LocVanishEffect(LocObject & object, Location & location, bool withTrail,
                                 const std::string & burstName)
    : m_pObject(&object),
      m_pLayer(&object.GetDesign().GetLayer()),
      m_pBinding(dynamic_cast<UIBinding *>(object.GetActiveEffect())),
      m_Location(location)
{
    m_pLayer->GetLayerEvents().AddSink(*this);
    LocGraphic & image = object.GetImage();
    if (m_Settings.zOrderTop) {
        image.SetRenderLayer(LocRenderLocationTop);
    }
    // Measured from the graphic's present scale: an object drawn at 0.5, with the defaults 2 and
    // 0.5 s, swells by a factor of 16 per second.
    m_ScaleFactor = ScaleFactorTo(m_Settings.inflateScale, m_Settings.inflateTime);
    // A fade of no time is over in the first step of the shrinking.
    m_FadeRate = m_Settings.deflateTime > 0.0f ? 1.0f / m_Settings.deflateTime : std::numeric_limits<float>::infinity();
    const bool special = IsSpecial(object);
    MakeParticles(withTrail, burstName, special);
    if (withTrail && m_pBinding) {
        m_HoldToken = m_pBinding->OnPopupOpened();
    }
    StartSound(special);
    // Registered last, so from here on OnEndLocationLoop finishes the effect at once.
    m_Location.AddSink(*this);
}

// Restores a graphic that was not restored yet, but sends no OnEffectOver.
LocVanishEffect::~LocVanishEffect()
{
    m_Location.RemoveSink(*this);
    if (m_pObject) {
        RestoreObject();
    }
}

float LocVanishEffect::ScaleFactorTo(float target, float time) const
{
    LocGraphic & image = m_pObject->GetImage();
    const float scale = image.GetScaling(zyn::e_ValueTerm::Combined).x;
    if (time > 0.0f && scale != 0.0f) {
        // The result is the per-second factor (target/scale)^(1/time). StepObject raises it to
        // each frame time, so over the whole time the scale reaches the target: scale 1, target 2
        // and time 0.5 give 4, and 4^0.5 = 2. A NaN or infinite result falls through to the
        // immediate set below.
        const float factor = std::pow(target / scale, 1.0f / time);
        if (std::isfinite(factor)) {
            return factor;
        }
    }
    image.SetScaling(target, target, zyn::e_ValueTerm::Term0);
    return 1.0f;
}

void LocVanishEffect::StartShrinking()
{
    m_ScaleFactor = ScaleFactorTo(m_Settings.deflateScale, m_Settings.deflateTime);
}

// The burst is made with or without a trail. A clone is null when its template is missing, and
// without a trail clone no traveling path is made.
void LocVanishEffect::MakeParticles(bool withTrail, const std::string & burstName, bool special)
{
    m_pBurst = CloneTemplate(burstName.empty() ? ChooseBurstName() : burstName);
    if (!withTrail) {
        return;
    }
    m_pTrail = CloneTemplate(special ? "SpecialSearchObjectFoundTrail" : "SearchObjectFoundTrail");
    if (m_pTrail) {
        // One path point, which AdjustTarget puts on the panel entry.
        m_pTraveling = new zyn::AnimateTraveling(zyn::e_TravelMode::Once, m_pObject->GetCenter(), m_Settings.trailSpeed,
                                                {zyn::PointT<float>()});
    }
}

std::string LocVanishEffect::ChooseBurstName() const
{
    const LocationGameState & state = m_Location.GetGameState();
    const auto level = state.GetLevelStates().find(state.GetCurrentLevel());
    const int chain = level == state.GetLevelStates().end() ? 0 : level->second->currentChain;
    std::string name = c_Bang;
    if (chain == 0) {
        return name;
    }
    // Tries c_Bang + "2", "3" and so on until one is missing, and keeps the last one whose
    // "FrenzyLevel" is no more than the chain. With chain 3, FrenzyLevel 1 for number 2, 4 for
    // number 3 and no number 4, the result is number 2. A chain of 0, or no state for the current
    // level, keeps the plain name.
    for (int number = 2;; ++number) {
        const std::string numbered = c_Bang + std::to_string(number);
        const zyn::TParticleEmitter * found = FindTemplate(numbered);
        if (!found) {
            return name;
        }
        if (found->GetObjectNode().GetInt("FrenzyLevel", 0) <= chain) {
            name = numbered;
        }
    }
}

zyn::TParticleEmitter * LocVanishEffect::FindTemplate(const std::string & name) const
{
    const LocationInfoScreen * screen = m_Location.GetScreen();
    zyn::RefCounterPtr<zyn::TObjectList> effects;
    if (screen) {
        screen->GetEffectObjects(effects);
    }
    zyn::RefCounterPtr<zyn::TParticleEmitter> found;
    if (!effects || !effects->FindTypedObject(name, found)) {
        return nullptr;
    }
    // The list keeps its objects.
    return found.Get();
}

zyn::RefCounterPtr<zyn::TParticleEmitter> LocVanishEffect::CloneTemplate(const std::string & name) const
{
    const zyn::TParticleEmitter * found = FindTemplate(name);
    if (!found) {
        return nullptr;
    }
    const zyn::RefCounterPtr<zyn::TObject> copy = found->Clone();
    zyn::RefCounterPtr<zyn::TParticleEmitter> clone(static_cast<zyn::TParticleEmitter *>(copy.Get()));
    zyn::RectPlacement & placement = clone->GetEmitter().Placement();
    // The absolute origin and the object's centre make the burst start where the object stands,
    // whatever position the template had.
    placement.SetAbsoluteOrigin();
    placement.SetPosition(m_pObject->GetCenter(), zyn::e_ValueTerm::Term0);
    return clone;
}

void LocVanishEffect::StartSound(bool special) const
{
    const std::string & event = special ? m_Settings.specialCadiEvent : m_Settings.cadiEvent;
    const LocationInfoScreen * screen = m_Location.GetScreen();
    // No sound is played without an event name, a screen, or sound in the context.
    if (event.empty() || !screen || !screen->GetContext().HasSound()) {
        return;
    }
    screen->GetContext().GetSound().CadiEngine().StartSound(event, false);
}

void LocVanishEffect::OnLayerCalc(LocLayer & /*layer*/, float frameTime)
{
    if (!m_pObject) {
        return;
    }
    // Held for the whole step, because the signals sent from inside it may drop the last other
    // reference to the effect.
    const zyn::RefCounterPtr<LocVanishEffect> keep(this);
    // The signal of the object's vanish reaches the game and its scripts, and whatever runs
    // then may finish this effect (the end of the location loop): it then steps no further.
    if (StepObject(frameTime) || (m_pObject && StepParticles(frameTime))) {
        return;
    }
    FinishNow();
}

bool LocVanishEffect::StepObject(float frameTime)
{
    LocGraphic & image = m_pObject->GetImage();
    if (!image.IsVisible()) {
        return false;
    }
    // Turns the per-second factor into this frame's: a factor of 4 at a frame of 0.016 gives about
    // 1.022.
    const float factor = std::pow(m_ScaleFactor, frameTime);
    const zyn::PointT<float> scaling = image.GetScaling(zyn::e_ValueTerm::Term0);
    image.SetScaling(scaling.x * factor, scaling.y * factor, zyn::e_ValueTerm::Term0);
    // A factor of exactly 1, from a zero inflate time, goes straight to the fading branch at the
    // size ScaleFactorTo set.
    if (m_ScaleFactor > 1.0f) {
        Turn(image, m_Settings.inflateRotationSpeed * frameTime);
        const zyn::PointT<float> combined = image.GetScaling(zyn::e_ValueTerm::Combined);
        // The clamp keeps the last swelling frame from overshooting. Reaching the cap starts the
        // shrink, whose factor is measured from the cap.
        image.SetScaling(std::min(combined.x, m_Settings.inflateScale), std::min(combined.y, m_Settings.inflateScale),
                         zyn::e_ValueTerm::Term0);
        if (image.GetScaling(zyn::e_ValueTerm::Combined).x >= m_Settings.inflateScale) {
            StartShrinking();
        }
        return true;
    }
    Turn(image, m_Settings.deflateRotationSpeed * frameTime);
    const float alpha = image.GetAlpha(zyn::e_ValueTerm::Term0);
    // An infinite rate, from a zero deflate time, sets alpha to 0 at once. Otherwise alpha falls
    // linearly: a rate of 2 takes 0.032 off at a frame of 0.016, so the fade lasts about 31
    // frames.
    image.SetAlpha(std::isinf(m_FadeRate) ? 0.0f : alpha - m_FadeRate * frameTime, zyn::e_ValueTerm::Term0);
    if (image.GetAlpha(zyn::e_ValueTerm::Combined) > 0.0f) {
        return true;
    }
    // Returning false lets OnLayerCalc go on to the particles in the same step.
    HideObject();
    return false;
}

// With a trail, the vanished signal waits until StepTrail sees the trail arrive; without one it
// goes out here.
void LocVanishEffect::HideObject()
{
    LocGraphic & image = m_pObject->GetImage();
    ResetValues(image);
    image.SetVisible(false);
    if (!m_pTrail) {
        SignalEffect(&LocEffectEventSink::OnEffectVanished);
    }
}

// Runs only once the object is hidden, and m_ParticlesShown lets OnLayerRender draw from then on.
// Without a burst the effect finishes right after the hide, trail or not.
bool LocVanishEffect::StepParticles(float frameTime)
{
    if (!m_pBurst) {
        return false;
    }
    m_ParticlesShown = true;
    // An emitter that is not processed is neither stepped nor drawn, but its life still keeps the
    // effect running.
    if (IsProcessed(*m_pBurst)) {
        m_pBurst->CalcScene(frameTime);
    }
    if (m_pTrail) {
        StepTrail(frameTime);
    }
    return m_pBurst->GetEmitter().IsAlive() || (m_pTrail && m_pTrail->GetEmitter().IsAlive());
}

void LocVanishEffect::StepTrail(float frameTime)
{
    zyn::ParticleEmitter & emitter = m_pTrail->GetEmitter();
    m_pTraveling->Animate(emitter, frameTime, this);
    if (IsProcessed(*m_pTrail)) {
        m_pTrail->CalcScene(frameTime);
    }
    // Emission stops in the same step as the signal, so the IsEmitting test lets OnEffectVanished
    // go out only once.
    if (m_pTraveling->IsPathOver() && emitter.IsEmitting()) {
        emitter.SetEmitting(false);
        SignalEffect(&LocEffectEventSink::OnEffectVanished);
    }
}

// Only step 0 is adjusted. Without a binding or a screen, the path keeps the point it was built
// with. Otherwise the binding's window position is converted to world units each time the point is
// asked.
bool LocVanishEffect::AdjustTarget(zyn::AnimateTraveling & /*traveling*/, int stepIndex, int /*direction*/,
                                   zyn::PointT<float> & target)
{
    const LocationInfoScreen * screen = m_Location.GetScreen();
    if (stepIndex != 0 || !m_pBinding || !screen) {
        return false;
    }
    target = screen->GetCoordConv().WindowFloatToWorld(m_pBinding->GetPosition());
    return true;
}

void LocVanishEffect::OnLayerRender(LocLayer & /*layer*/, int renderLayer)
{
    // Both emitters draw only in the LocRenderUITop pass.
    if (renderLayer != LocRenderUITop || !m_ParticlesShown) {
        return;
    }
    for (zyn::TParticleEmitter * emitter : {m_pBurst.Get(), m_pTrail.Get()}) {
        if (emitter && IsProcessed(*emitter)) {
            emitter->Render();
        }
    }
}

void LocVanishEffect::OnEndLocationLoop(Location & /*location*/)
{
    FinishNow();
}

void LocVanishEffect::OnMakerStopped()
{
    FinishNow();
}

// m_pObject serves as the finished flag. The local reference keeps the effect alive while
// OnEffectOver sinks release theirs.
void LocVanishEffect::FinishNow()
{
    if (m_pObject) {
        const zyn::RefCounterPtr<LocVanishEffect> keep(this);
        Finish();
    }
}

void LocVanishEffect::SignalEffect(void (LocEffectEventSink::*event)(LocEffect &))
{
    const zyn::RefCounterPtr<LocVanishEffect> keep(this);
    GetEffectEvents().Signal(event, *this);
}

// Undoes the constructor's hold on the popup, the layer sink, the render layer and the animated
// values. Clearing m_pObject makes IsOver true; the location sink stays until destruction.
void LocVanishEffect::RestoreObject()
{
    if (m_pBinding) {
        m_pBinding->OnPopupClosed(m_HoldToken);
        m_HoldToken = -1;
        m_pBinding.Reset();
    }
    m_pLayer->GetLayerEvents().RemoveSink(*this);
    LocGraphic & image = m_pObject->GetImage();
    image.SetRenderLayer(LocRenderLayer);
    ResetValues(image);
    m_pObject.Reset();
    m_pLayer.Reset();
}

// The restore comes before the signal, so sinks see IsOver already true.
void LocVanishEffect::Finish()
{
    RestoreObject();
    SignalEffect(&LocEffectEventSink::OnEffectOver);
}

} // namespace TarnelCore
