#include "engine/sound/CadiSoundEngine.h"

#include "engine/runtime/ScriptWorkCharge.h"

#include <algorithm>

namespace zyn {
namespace {

void Erase(std::vector<RefCounterPtr<CadiSound>> & cues, const RefCounterPtr<CadiSound> & cue)
{
    cues.erase(std::remove(cues.begin(), cues.end(), cue), cues.end());
}

} // namespace

CadiSoundEngine::CadiSoundEngine(Window & window)
    : m_pWindow(&window), m_Enabled(Sound::Instance().IsSoundEnabled())
{
    Subscribe();
}

CadiSoundEngine::CadiSoundEngine(Window & window, AudioFactory & backEnd)
    : m_pWindow(&window), m_Enabled(Sound::Instance().IsSoundEnabled()), m_Factory(backEnd)
{
    Subscribe();
}

void CadiSoundEngine::Subscribe()
{
    Sound::Instance().AddSink(*this);
    impl::EventJunction::Instance().GetEventSource().AddSink(*this);
    m_pWindow->AddSink(*this);
}

CadiSoundEngine::~CadiSoundEngine()
{
    Sound::Instance().RemoveSink(*this);
    impl::EventJunction::Instance().GetEventSource().RemoveSink(*this);
    m_pWindow->RemoveSink(*this);
}

bool CadiSoundEngine::CreateSound(const std::string & event, RefCounterPtr<CadiSound> & out)
{
    if (event.empty() || !m_Enabled) {
        return false;
    }
    out = m_Factory.CreateSound(event);
    if (!out) {
        return false;
    }
    m_Running.push_back(out);
    return true;
}

CadiSound * CadiSoundEngine::StartSound(const std::string & event, bool fadeIn)
{
    RefCounterPtr<CadiSound> cue;
    if (!CreateSound(event, cue)) {
        return nullptr;
    }
    cue->Play(fadeIn);
    return cue.Get();
}

void CadiSoundEngine::StopSound(const std::string & event, bool fadeOut)
{
    std::vector<RefCounterPtr<CadiSound>> cues;
    FilterCadiSounds(CadiSoundPredicateForEvent(event), m_Running, cues);
    for (const RefCounterPtr<CadiSound> & cue : cues) {
        cue->Stop(fadeOut);
    }
}

void CadiSoundEngine::StopAllSounds(bool)
{
    std::vector<RefCounterPtr<CadiSound>> cues;
    cues.swap(m_Running);
    m_Paused.clear();
    // Out of the list no update would fade a cue, so every cue stops at once.
    for (const RefCounterPtr<CadiSound> & cue : cues) {
        cue->Stop(false);
    }
}

void CadiSoundEngine::GetRunningSounds(const CadiSoundPredicate & predicate, bool includeFinishing,
                                       std::vector<RefCounterPtr<CadiSound>> & out) const
{
    const CadiSoundPredicateFinishing notFinishing(true);
    for (const RefCounterPtr<CadiSound> & cue : m_Running) {
        if (predicate.Matches(*cue) && (includeFinishing || notFinishing.Matches(*cue))) {
            out.push_back(cue);
        }
    }
}

void CadiSoundEngine::Forget(const RefCounterPtr<CadiSound> & cue)
{
    Erase(m_Running, cue);
    // A cue that ends while the window is inactive must not be resumed by the activation.
    Erase(m_Paused, cue);
}

void CadiSoundEngine::OnSuperCalcScene(ScreenManager &, float frameTime)
{
    // Handlers of the stop event may start or stop cues, so the walk holds the cue it
    // works on and looks its place up again afterwards. A cue that a script's call started is
    // updated on that script's account, and ends once its frame bound has stopped it.
    ScriptWorkCharge charge;
    for (std::size_t i = 0; i < m_Running.size();) {
        const RefCounterPtr<CadiSound> cue = m_Running[i];
        if (!charge.Switch(cue->GetMaker())) {
            cue->Stop(false);
        } else if (cue->OnUpdate(frameTime)) {
            ++i;
            continue;
        }
        const auto place = std::find(m_Running.begin(), m_Running.end(), cue);
        i = std::min(i, static_cast<std::size_t>(place - m_Running.begin()));
        Forget(cue);
    }
}

void CadiSoundEngine::OnSoundEnabledStateChanged(Sound & sound)
{
    const bool enabled = sound.IsSoundEnabled();
    if (enabled == m_Enabled) {
        return;
    }
    m_Enabled = enabled;
    if (!enabled) {
        StopAllSounds(false);
    }
}

void CadiSoundEngine::OnSoundVolumeChanged(Sound &, e_SoundType type)
{
    for (const RefCounterPtr<CadiSound> & cue : m_Running) {
        cue->OnUpdateVolume(type);
    }
}

void CadiSoundEngine::OnWindowActivityChanged(Window & window)
{
    if (window.IsActive()) {
        std::vector<RefCounterPtr<CadiSound>> paused;
        paused.swap(m_Paused);
        for (const RefCounterPtr<CadiSound> & cue : paused) {
            cue->Continue();
        }
        return;
    }
    for (const RefCounterPtr<CadiSound> & cue : m_Running) {
        if (cue->IsPlaying()) {
            cue->Pause();
            m_Paused.push_back(cue);
        }
    }
}

} // namespace zyn
