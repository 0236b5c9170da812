#pragma once

#include "engine/screens/ScreenEventSink.h"
#include "engine/sound/CadiSound.h"
#include "engine/tobjects/TObjectBase.h"
#include "engine/tobjects/TObjectFactory.h"

#include <string>

namespace zyn {

// A sound event of the cue catalogue tied to its screen ("TSound"): played on demand, or
// whenever the screen becomes active ("PlayOnLoad"), and stopped when the screen is
// deactivated. Plays at most one cue at a time.
class TSound : public TObjectBase, public ScreenEventSink, public CadiSoundEventSink {
public:
    TSound(Screen & screen, SettingsNode & node);
    ~TSound() override;

    // Starts the event unless a cue of it still plays; true when a cue was started. With
    // onlyWhenActive nothing starts on an inactive screen and the cue stops when the screen
    // is deactivated; otherwise it plays on through deactivation.
    bool Play(bool onlyWhenActive);
    void Stop();
    bool IsPlayOnLoad() const { return m_PlayOnLoad; }
    const std::string & GetCadiEvent() const { return m_Event; }

    void OnScreenActivate(Screen &) override;
    void OnScreenDeactivate(Screen &) override;
    void OnCadiSoundStopped(CadiSound & cue) override;

private:
    void ReleaseCue();

    bool m_PlayOnLoad;
    std::string m_Event;
    RefCounterPtr<CadiSound> m_pCue;
    bool m_StopOnDeactivate = true;
};

namespace impl {

class TSoundFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TSound"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
