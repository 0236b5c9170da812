#pragma once

#include "engine/platform/AudioFactory.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptWorkAccount.h"
#include "engine/sound/CadiSoundImpl.h"
#include "engine/sound/Sound.h"

#include <memory>
#include <string>

namespace zyn {

class CadiSound;
class XmlNode;

class CadiSoundEventSink {
public:
    virtual ~CadiSoundEventSink() = default;
    virtual void OnCadiSoundStopped(CadiSound &) {}
};

// A sound cue: one event of the sound catalogue playing its files with the event's volume,
// type, looping and sequencing, and fading itself in and out. Its loudness is the event's
// volume times its type's volume times its fade factor.
class CadiSound : public virtual RefCounter, public EventSourceT<CadiSoundEventSink> {
public:
    // Seconds of a whole fade at frame times up to c_MaxFadeStep.
    static constexpr float c_FadeSeconds = 5.0f;
    static constexpr float c_MaxFadeStep = 0.1f;

    CadiSound(const std::string & event, e_SoundType type, std::unique_ptr<impl::CadiSoundImpl> implementation);

    // The cue of an event element, not yet playing; null, with the reason logged, when its
    // only file cannot be played.
    static CadiSound * Create(AudioFactory & factory, const std::string & event, const XmlNode & element);

    // Starts, from silence when fading in.
    void Play(bool fadeIn);
    // Stops at once and tells the sinks, or marks the cue to fade out over the next updates.
    void Stop(bool fadeOut);
    void Pause() { m_pImpl->Pause(); }
    void Continue() { m_pImpl->Play(); }

    bool IsPlaying() const { return m_pImpl->IsPlaying(); }
    bool IsFinished() const { return m_pImpl->IsFinished(); }
    bool IsFinishing() const { return m_FadingOut || IsFinished(); }
    bool IsFadingIn() const { return m_FadingIn; }
    float GetFadeFactor() const { return m_FadeFactor; }

    void OnUpdateVolume(e_SoundType type);
    // The step of one frame; false when the cue has ended (it then stopped and told its
    // sinks).
    bool OnUpdate(float frameTime);

    void SetTag(const std::string & tag) { m_Tag = tag; }
    const std::string & GetTag() const { return m_Tag; }
    const std::string & GetEvent() const { return m_Event; }
    e_SoundType GetType() const { return m_Type; }

    const impl::CadiSoundImpl & GetImpl() const { return *m_pImpl; }
    // The script whose call made the cue (empty for the game's own): its frames pay for the
    // cue's updates, and the cue ends once its frame bound stops it.
    const ScriptWorkAccount & GetMaker() const { return m_Maker; }

private:
    void SetVolume();
    bool UpdateFading(float frameTime);
    void StopImpl();

    std::string m_Event;
    e_SoundType m_Type;
    std::string m_Tag;
    std::unique_ptr<impl::CadiSoundImpl> m_pImpl;
    ScriptWorkAccount m_Maker;
    bool m_FadingIn = false;
    bool m_FadingOut = false;
    float m_FadeFactor = 1.0f;
};

// An event's integer key as a decimal number; 0 when missing or unreadable ("true" too).
int ReadEventFlag(const XmlNode & element, const std::string & key);

} // namespace zyn
