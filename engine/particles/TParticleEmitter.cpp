#include "engine/particles/TParticleEmitter.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/CoordParser.h"
#include "engine/graphics/view/RandomInRange.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/particles/CachedParticleEmitter.h"
#include "engine/particles/DisabledParticleEffectsFile.h"
#include "engine/particles/ParticleEffectCache.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectPlacement.h"
#include "engine/tobjects/TParentObjectLink.h"
#include "engine/tobjects/TSound.h"

#include <vector>

namespace zyn {

// Unknown or empty text gives None, and "true" counts as Screen.
e_EmitterRandomPos StringToEmitterRandomPos(const std::string & text)
{
    if (text == "world") {
        return e_EmitterRandomPos::World;
    }
    if (text == "screen" || text == "true") {
        return e_EmitterRandomPos::Screen;
    }
    return text == "parent" ? e_EmitterRandomPos::Parent : e_EmitterRandomPos::None;
}

namespace {

float DrawFromRange(const SettingsNode & node, const std::string & key)
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    impl::CoordParser::ParseRange(node.GetString(key, std::string()), 0.0f, &minimum, &maximum);
    // Drawn anew on each call, so every object built from the node, a clone too, gets its own
    // value.
    return RandomInRange(minimum, maximum);
}

bool HoldsEmitter(const ParticleEffectsFile & file, const std::string & name)
{
    for (unsigned index = 0; index < file.GetEmitterCount(); ++index) {
        if (file.GetEmitterName(index) == name) {
            return true;
        }
    }
    return false;
}

PointT<float> AnchorOf(const ParticleEmitter & emitter)
{
    return emitter.Placement().GetPosition(false);
}

} // namespace

TParticleEmitter::TParticleEmitter(Screen & screen, SettingsNode & node)
    : TObject(screen, node), m_pCache(&impl::ParticleEffectCache::Acquire(screen.GetContext().GetRenderer()))
{
    // On any throw, the catch drops a half-made emitter and gives back the cache reference taken
    // in the initialiser list, because no destructor will run.
    try {
        if (node.GetValue<bool>("AlwaysActive", false)) {
            // With AlwaysActive, the renderer's main clock supplies each frame's step in place of
            // the dt passed to CalcScene.
            m_pClock = &screen.GetContext().GetRenderer().GetMainClock();
        }
        m_SpeedMult = node.GetValue<float>("SpeedMult", 1.0f);
        // The emitter must exist before the path, which starts from its anchor.
        CreateEmitter(node);
        CreateTravelingPath(node);
        RefCounterPtr<SettingsNode> sound;
        if (node.GetChild("Sound", false, sound)) {
            m_pSound = new TSound(screen, *sound);
        }
    } catch (...) {
        m_pEmitter.Reset();
        impl::ParticleEffectCache::ReleaseFor(screen.GetContext().GetRenderer(), *m_pCache);
        throw;
    }
    // Registered only after the try, so a constructor that threw leaves no censor or sink behind.
    m_pEmitter->Placement().SetPositionCensor(this);
    m_pEmitter->Placement().SetMaintainIntegerPosition(false);
    m_pEmitter->AddSink(*this);
}

TParticleEmitter::~TParticleEmitter()
{
    m_pEmitter->Placement().SetPositionCensor(nullptr);
    m_pEmitter->RemoveSink(*this);
    impl::ParticleEffectCache::ReleaseFor(GetScreen().GetContext().GetRenderer(), *m_pCache);
}

void TParticleEmitter::CreateEmitter(SettingsNode & node)
{
    Renderer & renderer = GetScreen().GetContext().GetRenderer();
    RefCounterPtr<ParticleEffectsFile> file;
    bool loaded = true;
    bool missing = false;
    const std::string source = node.GetString("Source{os}", std::string(), &missing);
    // A slow machine leaves an optional effect out without looking for its file.
    const bool optedOut = RuntimeEnvironment::IsLowPerformance() && node.GetValue<bool>("Optional", false);
    if (optedOut) {
        file = new DisabledParticleEffectsFile(renderer);
    } else {
        if (missing) {
            node.ThrowInvalidChildException("Source{os}");
        }
        loaded = m_pCache->GetEffectsFile(node, source, file);
    }
    std::string name = node.GetString("EmitterName", std::string());
    if (name.empty()) {
        // The last emitter of the file: the cache gives none without any.
        name = file->GetEmitterName(file->GetEmitterCount() - 1);
    } else if (!optedOut && loaded && !HoldsEmitter(*file, name)) {
        loaded = m_pCache->LeaveOut(node, "EmitterName", name, "which " + source + " does not hold", file);
    }
    file->CreateEmitter(name, m_pEmitter);
    LoadRectPlacement(node, m_pEmitter->Placement());
    m_RandomPos = StringToEmitterRandomPos(node.GetString("RandomPos", std::string()));
    bool noScale = false;
    // Read only to learn whether the key is there; when it is absent, the back end keeps its own
    // scaling.
    node.GetString("Scale{os}", std::string(), &noScale);
    if (!noScale) {
        m_pEmitter->SetScaling(node.GetValue<float>("Scale{os}", 1.0f));
    }
    m_pEmitter->SetStartDelay(DrawFromRange(node, "StartDelay"));
    // An effect left out never restarts: dead from its start, it would only repeat its sound.
    if (loaded) {
        m_pEmitter->SetRestartDelay(node.GetValue<float>("RestartNotAliveDelay", -1.0f));
        float periodMin = 0.0f;
        float periodMax = 0.0f;
        impl::CoordParser::ParseRange(node.GetString("RestartPeriod", std::string()), 0.0f, &periodMin, &periodMax);
        m_pEmitter->SetRestartPeriod(periodMin, periodMax);
    }
    m_pEmitter->SetSpecialParameters(node);
}

void TParticleEmitter::CreateTravelingPath(SettingsNode & node)
{
    const std::vector<float> numbers = node.GetValue("TravelPath", std::vector<float>());
    // Fewer than two numbers make no point, so there is no path.
    if (numbers.size() < 2) {
        return;
    }
    std::vector<PointT<float>> points;
    // Numbers are taken in x, y pairs and an odd last one is dropped: 10, 20, 30 gives the single
    // point (10, 20).
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        points.emplace_back(numbers[i], numbers[i + 1]);
    }
    const e_TravelMode mode = StringToTravelMode(node.GetString("TravelMode", std::string()));
    // The path starts at the emitter's anchor as placed from the settings; without TravelSpeed its
    // speed is 0.
    m_pPath = new AnimateTraveling(mode, AnchorOf(*m_pEmitter), node.GetValue<float>("TravelSpeed", 0.0f), points);
}

RefCounterPtr<TObject> TParticleEmitter::Clone() const
{
    // Built afresh from the same node, so the clone draws its own delays and gets the file the
    // cache already holds.
    return new TParticleEmitter(GetScreen(), GetObjectNode());
}

void TParticleEmitter::Reset()
{
    m_pEmitter->Reset();
    if (m_pPath) {
        // The emitter moves back to the path's start, so a reset effect does not resume where the
        // path had carried it.
        m_pPath->GoToStart();
        m_pEmitter->Placement().SetPosition(m_pPath->GetStartPosition(), e_ValueTerm::Term0);
    }
}

void TParticleEmitter::CalcScene(float dt)
{
    if (m_pClock) {
        dt = m_pClock->GetTimeDelta();
    }
    // Placed here only while the placement is pending; after that, new random points come only
    // with restarts.
    if (m_RandomPos != e_EmitterRandomPos::None && m_RandomPosPending) {
        m_RandomPosPending = false;
        PlaceAtRandom();
    }
    // SpeedMult scales both emitter and path: at 2, a 0.016 s frame steps 0.032 s.
    const float step = m_SpeedMult * dt;
    if (!m_pEmitter->Animate(step)) {
        return;
    }
    if (m_pPath && !m_pPath->Animate(*m_pEmitter, step, nullptr)) {
        // A false from the path's Animate turns emitting off, which also blocks any further
        // restart.
        m_pEmitter->SetEmitting(false);
    }
}

void TParticleEmitter::PlaceAtRandom()
{
    RectT<float> rect;
    switch (m_RandomPos) {
    case e_EmitterRandomPos::Parent:
        if (GetParent()) {
            GetParent()->GetParentObjectRect(rect);
        } else {
            GetScreen().GetScreenRect(rect);
        }
        break;
    case e_EmitterRandomPos::Screen:
        // The qualified call runs Screen's own GetScreenRect and not an override of it.
        GetScreen().Screen::GetScreenRect(rect);
        break;
    default:
        // World, and any other value that reaches here, spreads the effect over the whole world
        // rectangle.
        rect = GetScreen().GetWorldProjection().GetWorldRect();
        break;
    }
    RectPlacement & placement = m_pEmitter->Placement();
    placement.SetAbsoluteOrigin();
    const float r1 = RandomInRange(0.0f, 1.0f);
    const float r2 = RandomInRange(0.0f, 1.0f);
    // r2 places x across the width and r1 places y down the height: in (0, 0, 800, 600), r2 = 0.5
    // and r1 = 0.25 give (400, 150).
    placement.SetPosition(rect.left + (rect.right - rect.left) * r2, rect.top + (rect.bottom - rect.top) * r1,
                          e_ValueTerm::Term0);
}

void TParticleEmitter::PlaySound() const
{
    if (m_pSound) {
        m_pSound->Play(false);
    }
}

void TParticleEmitter::OnParticleEmitterRestarted(ParticleEmitter &)
{
    PlaySound();
    if (m_RandomPos != e_EmitterRandomPos::None) {
        // A randomly placed effect jumps to a new point, and its path now starts from there.
        PlaceAtRandom();
        if (m_pPath) {
            m_pPath->SetStartPosition(AnchorOf(*m_pEmitter));
        }
        return;
    }
    if (m_pPath) {
        // Otherwise the effect goes back to the path's start and the path rewinds, as in Reset.
        m_pEmitter->Placement().SetPosition(m_pPath->GetStartPosition(), e_ValueTerm::Term0);
        m_pPath->GoToStart();
    }
}

void TParticleEmitter::CacheParticleEmitter(GameContext & context, SettingsNode & node, RefCounterPtr<RefCounter> & out)
{
    // This object only keeps the effect file held in the cache; it plays nothing.
    out = new CachedParticleEmitter(context, node);
}

void impl::TParticleEmitterFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                           RefCounterPtr<TObjectBase> & out) const
{
    out = new TParticleEmitter(screen, node);
}

} // namespace zyn
