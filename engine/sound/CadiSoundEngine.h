#pragma once

#include "engine/platform/AudioFactory.h"
#include "engine/runtime/EventJunction.h"
#include "engine/runtime/RefCounter.h"
#include "engine/shell/Window.h"
#include "engine/sound/CadiSound.h"
#include "engine/sound/CadiSoundFactory.h"
#include "engine/sound/CadiSoundPredicate.h"
#include "engine/sound/Sound.h"

#include <string>
#include <vector>

namespace zyn {

// The one place where cues are started, kept, advanced once per frame and stopped. It
// pauses its cues while the window is inactive and stops them all when sound is disabled.
class CadiSoundEngine : public virtual RefCounter,
                        public SoundEventSink,
                        public WindowEventSink,
                        public impl::EventJunctionEventSink {
public:
    // Reads the catalogue over a new back end; throws when "xml/sfx.xml" is missing.
    explicit CadiSoundEngine(Window & window);
    CadiSoundEngine(Window & window, AudioFactory & backEnd);
    ~CadiSoundEngine() override;
    CadiSoundEngine(const CadiSoundEngine &) = delete;
    CadiSoundEngine & operator=(const CadiSoundEngine &) = delete;

    void PrepareSounds() { m_Factory.PrepareSounds(); }

    // A new cue of the event in the running list, not yet playing. False, with out
    // unchanged, for an empty name or while sound is disabled; false with out null when the
    // catalogue gives no cue.
    bool CreateSound(const std::string & event, RefCounterPtr<CadiSound> & out);
    // Creates and plays a cue; null when none came. The running list owns it.
    CadiSound * StartSound(const std::string & event, bool fadeIn);
    // Stops every running cue of the event; they leave the list at the next update.
    void StopSound(const std::string & event, bool fadeOut);
    // Takes every cue out of the running list and stops it at once: no update would reach
    // a cue fading out of the list, so a fade is not kept.
    void StopAllSounds(bool fadeOut);

    // The running cues that match; without includeFinishing only those neither fading out
    // nor finished.
    void GetRunningSounds(const CadiSoundPredicate & predicate, bool includeFinishing,
                          std::vector<RefCounterPtr<CadiSound>> & out) const;
    const std::vector<RefCounterPtr<CadiSound>> & GetRunningSounds() const { return m_Running; }
    AudioFactory & GetAudioFactory() const { return m_Factory.GetAudioFactory(); }

    void OnSoundEnabledStateChanged(Sound & sound) override;
    void OnSoundVolumeChanged(Sound & sound, e_SoundType type) override;
    void OnWindowActivityChanged(Window & window) override;
    void OnSuperCalcScene(ScreenManager & manager, float frameTime) override;

private:
    void Subscribe();
    // Drops an ended cue from both lists.
    void Forget(const RefCounterPtr<CadiSound> & cue);

    RefCounterPtr<Window> m_pWindow;
    bool m_Enabled;
    CadiSoundFactory m_Factory;
    std::vector<RefCounterPtr<CadiSound>> m_Running;
    std::vector<RefCounterPtr<CadiSound>> m_Paused;
};

} // namespace zyn
