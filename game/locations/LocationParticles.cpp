/*
 * Keeps a location's particle samples, the effects running from them, and the starts that wait for
 * a screen. A start asked for while no screen is attached is stored in m_Pending as "name:time"
 * text. AttachScreen readies the samples' rendering, and StartPendingEffects replays those
 * entries, starting the automatic samples first if they have not run yet in this game. Detach and
 * Save turn the running effects back into the same text through BuildStartedEffects, so a later
 * showing or load restarts them. The object is a sink of the root layer's events from construction
 * to destruction, and OnLayerCalc prunes finished effects.
 */
#include "game/locations/LocationParticles.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ScriptWorkAccount.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocParticleEffect.h"
#include "game/locations/LocParticleSample.h"
#include "game/locations/Location.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <map>
#include <sstream>

namespace TarnelCore {
namespace {

// Write emits this element name and Read filters on it, so the two stay in step.
const char c_SampleElement[] = "ParticleSample";

// Uses the classic locale so the decimal point is "." whatever the global locale is;
// ReadPendingEntry parses with the same locale. For example, "Smoke" with 2.5 gives "Smoke:2.5".
std::string MakePendingEntry(const std::string & name, float time)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << name << ':' << time;
    return text.str();
}

// A time that is negative or not a number starts the effect fresh; a long one is cut.
float ClampPreRun(float time)
{
    // NaN and infinity fail isfinite. For example, -1 becomes 0 and 45 becomes 30, the value of
    // c_MaxPreRun.
    if (!std::isfinite(time) || time < 0.0f) {
        return 0.0f;
    }
    return std::min(time, LocationParticles::c_MaxPreRun);
}

// The name is everything before the first colon, so a name that holds a colon is split there. Text
// without a colon is all name with time 0. "Fire:abc" reads as Fire with 0, and "Fire:100" reads
// as Fire with 30.
void ReadPendingEntry(const std::string & entry, std::string & name, float & time)
{
    const std::size_t colon = entry.find(':');
    name = entry.substr(0, colon);
    time = 0.0f;
    if (colon == std::string::npos) {
        return;
    }
    std::istringstream text(entry.substr(colon + 1));
    text.imbue(std::locale::classic());
    if (!(text >> time)) {
        time = 0.0f;
    }
    time = ClampPreRun(time);
}

} // namespace

LocationParticles::LocationParticles(Location & location) : m_Location(location)
{
    // Registration lets OnLayerCalc run; the destructor removes the sink again.
    m_Location.GetRootLayer().GetLayerEvents().AddSink(*this);
}

LocationParticles::~LocationParticles()
{
    m_Location.GetRootLayer().GetLayerEvents().RemoveSink(*this);
    m_Pending.clear();
    m_Effects.clear();
    m_Samples.clear();
    m_pScreen = nullptr;
}

zyn::RefCounterPtr<LocParticleSample> LocationParticles::AddSample()
{
    // The new sample goes at the end. Its rendering is readied only when a screen is attached;
    // otherwise AttachScreen does it later.
    const zyn::RefCounterPtr<LocParticleSample> sample = new LocParticleSample(m_Location);
    m_Samples.push_back(sample);
    if (m_pScreen) {
        LocParticleSample::TryInitializeRendering(*m_pScreen, *sample);
    }
    return sample;
}

void LocationParticles::RemoveSample(LocParticleSample & sample)
{
    // Rendering is dropped before the sample leaves the list. Effects already in m_Effects that
    // came from it are not touched here.
    sample.DropRendering();
    m_Samples.erase(std::remove(m_Samples.begin(), m_Samples.end(), zyn::RefCounterPtr<LocParticleSample>(&sample)),
                    m_Samples.end());
}

// Linear search; with duplicate names the earliest sample wins.
LocParticleSample * LocationParticles::FindSample(const std::string & name) const
{
    const auto found = std::find_if(m_Samples.begin(), m_Samples.end(),
                                    [&name](const zyn::RefCounterPtr<LocParticleSample> & s) { return s->GetName() == name; });
    return found == m_Samples.end() ? nullptr : found->Get();
}

void LocationParticles::Write(zyn::XmlNode & node) const
{
    for (const auto & sample : m_Samples) {
        zyn::RefCounterPtr<zyn::XmlNode> child;
        node.AddChild(c_SampleElement, child);
        sample->Write(*child);
    }
}

void LocationParticles::Read(const zyn::XmlNode & node)
{
    // Replaces the whole list, ignores children of other names, and leaves running effects and
    // waiting starts alone.
    m_Samples.clear();
    for (auto child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != c_SampleElement) {
            continue;
        }
        const zyn::RefCounterPtr<LocParticleSample> sample = new LocParticleSample(m_Location);
        sample->Read(*child);
        m_Samples.push_back(sample);
    }
}

void LocationParticles::StartEffect(const std::string & name, float preRun)
{
    // The preRun is stored as given; it is clamped only when ReadPendingEntry reads it back.
    if (!m_pScreen) {
        m_Pending.push_back(MakePendingEntry(name, preRun));
        return;
    }
    // By index: a start may fail half-way and the next sample still gets its turn.
    for (std::size_t i = 0; i < m_Samples.size(); ++i) {
        const zyn::RefCounterPtr<LocParticleSample> sample = m_Samples[i];
        if (sample->GetName() != name) {
            continue;
        }
        try {
            const zyn::RefCounterPtr<LocParticleEffect> effect = CreateEffect(*sample);
            // A preRun of 0 or less starts the emitter fresh.
            if (preRun > 0.0f) {
                effect->GetEmitter().Rewind(preRun);
            }
        } catch (const zyn::Exception &) {
            // A sample that cannot play now is skipped; the log has the reason.
        }
    }
}

zyn::RefCounterPtr<LocParticleEffect> LocationParticles::CreateEffect(LocParticleSample & sample)
{
    // The effect is recorded only if the sample's CreateEffect returns; its exceptions reach the
    // caller.
    const zyn::RefCounterPtr<LocParticleEffect> effect = sample.CreateEffect();
    m_Effects.push_back(effect);
    return effect;
}

void LocationParticles::StopEffect(const std::string & name, bool immediate)
{
    // Stopped effects stay in m_Effects until OnLayerCalc sees them finished. BuildStartedEffects
    // skips them meanwhile.
    for (const auto & effect : m_Effects) {
        if (effect->GetSample().GetName() == name) {
            effect->Stop(immediate);
        }
    }
    // Each waiting entry is parsed so its name alone is compared, whatever time it carries.
    m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(),
                                   [&name](const std::string & entry) {
                                       std::string entryName;
                                       float time = 0.0f;
                                       ReadPendingEntry(entry, entryName, time);
                                       return entryName == name;
                                   }),
                    m_Pending.end());
}

void LocationParticles::StartEffectsByCondition(int condition)
{
    if (condition == ParticleStartAuto) {
        // The flag is set before any start, so it stays set even if every automatic sample throws.
        m_AutoEffectsStarted = true;
    }
    // Iterates a copy, so a change to m_Samples during a start cannot upset the loop.
    const Samples samples = m_Samples;
    for (const auto & sample : samples) {
        if (sample->GetStartCondition() != condition) {
            continue;
        }
        try {
            CreateEffect(*sample);
        } catch (const zyn::Exception &) {
            // As for StartEffect: the sample is skipped.
        }
    }
}

// There is no catch here: the first sample that throws ends the loop and propagates, and the
// effects already created keep running.
void LocationParticles::StartAllEffects()
{
    const Samples samples = m_Samples;
    for (const auto & sample : samples) {
        CreateEffect(*sample);
    }
}

void LocationParticles::StopAllEffects()
{
    m_Pending.clear();
    // Swapping first leaves m_Effects empty while the effects stop. The local vector releases its
    // references when the function returns.
    Effects effects;
    effects.swap(m_Effects);
    for (const auto & effect : effects) {
        effect->Stop(true);
    }
}

// With a screen attached, this restarts only the automatic samples, since pending is empty.
// Without one, they wait for the next showing.
void LocationParticles::Reset()
{
    StopAllEffects();
    m_AutoEffectsStarted = false;
    StartPendingEffects();
}

void LocationParticles::Save(zyn::XmlNode & node) const
{
    node.SetString("StartedEffects", BuildStartedEffects());
    node.SetValue("AutoEffectsStarted", m_AutoEffectsStarted);
}

void LocationParticles::Load(const zyn::XmlNode * node)
{
    StopAllEffects();
    m_Pending.clear();
    m_AutoEffectsStarted = false;
    if (!node) {
        return;
    }
    m_AutoEffectsStarted = node->GetValue("AutoEffectsStarted", false);
    // The entries only start if a screen is attached; otherwise they wait for AttachScreen.
    zyn::SplitString(node->GetString("StartedEffects", std::string()), m_Pending, ',');
    StartPendingEffects();
}

void LocationParticles::AttachScreen(LocationInfoScreen & screen, const zyn::ProgressInfo & progress)
{
    m_pScreen = &screen;
    for (const auto & sample : m_Samples) {
        LocParticleSample::TryInitializeRendering(screen, *sample);
    }
    StartPendingEffects();
    // Progress jumps to 1 after all samples are readied and pending starts are made.
    progress.SetProgress(1.0f);
}

void LocationParticles::Detach()
{
    // Built before StopAllEffects, because that call clears both the effects and the waiting
    // starts that the text is made from.
    const std::string started = BuildStartedEffects();
    StopAllEffects();
    m_pScreen = nullptr;
    for (const auto & sample : m_Samples) {
        sample->DropRendering();
    }
    std::vector<std::string> entries;
    zyn::SplitString(started, entries, ',');
    // m_Pending was emptied by StopAllEffects, so it now holds exactly what ran or waited;
    // persistent samples keep their effect time.
    m_Pending.insert(m_Pending.end(), entries.begin(), entries.end());
}

void LocationParticles::StopFiniteEffects()
{
    for (const auto & effect : m_Effects) {
        const LocParticleSample & sample = effect->GetSample();
        // Per the header, a restart delay of exactly -1 marks a sample that does not restart.
        // Stop(false) lets the live particles die out.
        if (!sample.IsInfinite() && sample.GetRestartDelay() == -1.0f) {
            effect->Stop(false);
        }
    }
}

void LocationParticles::StartPendingEffects()
{
    if (!m_pScreen) {
        return;
    }
    // What a showing or a load starts is the location's own state coming back: never a
    // script's work, whatever made the location show.
    const zyn::ScriptWorkAccount::GameOwned owned;
    // The automatic samples start once per game, until Reset or Load clears the flag.
    if (!m_AutoEffectsStarted) {
        StartEffectsByCondition(ParticleStartAuto);
    }
    std::vector<std::string> pending;
    // Swapping leaves m_Pending empty, so an entry whose start fails is dropped, not retried.
    pending.swap(m_Pending);
    for (const std::string & entry : pending) {
        std::string name;
        float time = 0.0f;
        ReadPendingEntry(entry, name, time);
        StartEffect(name, time);
    }
}

std::string LocationParticles::BuildStartedEffects() const
{
    // A map keyed by name merges duplicates, lets a running effect override a waiting entry of the
    // same name, and sorts the output. For example, waiting "Rain:3" plus a running persistent
    // Rain at 7.2 gives "Rain:7.2".
    std::map<std::string, float> started;
    for (const std::string & entry : m_Pending) {
        std::string name;
        float time = 0.0f;
        ReadPendingEntry(entry, name, time);
        started[name] = time;
    }
    for (const auto & effect : m_Effects) {
        if (effect->IsStopping()) {
            continue;
        }
        const LocParticleSample & sample = effect->GetSample();
        started[sample.GetName()] = sample.IsPersistent() ? effect->GetEmitter().GetEffectTime() : 0.0f;
    }
    std::string text;
    for (const auto & entry : started) {
        text += (text.empty() ? "" : ",") + MakePendingEntry(entry.first, entry.second);
    }
    return text;
}

void LocationParticles::OnLayerCalc(LocLayer & /*layer*/, float /*frameTime*/)
{
    // Runs on each root-layer calc, so stopped effects leave the list once they report finished.
    m_Effects.erase(std::remove_if(m_Effects.begin(), m_Effects.end(),
                                   [](const zyn::RefCounterPtr<LocParticleEffect> & e) { return e->IsFinished(); }),
                    m_Effects.end());
}

} // namespace TarnelCore
