/*
 * Plays one sound event through the screen's sound engine and ties it to screen activation. The
 * object registers for screen events at construction, starts on activation when "PlayOnLoad" is
 * set, and stops on deactivation unless it was started to outlast it. The running cue is held in
 * m_pCue with this object as its sink, and the cue's stop callback releases it, so Play refuses
 * while a cue is held.
 */
#include "engine/tobjects/TSound.h"

#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/sound/GameSound.h"

namespace zyn {

TSound::TSound(Screen & screen, SettingsNode & node)
    : TObjectBase(screen, node),
      m_PlayOnLoad(node.GetValue<bool>("PlayOnLoad", false)),
      m_Event(node.GetString("Event", std::string()))
{
    if (m_Event.empty()) {
        // When "Event" is empty, the node's own text is taken as the event.
        m_Event = node.GetString(XmlPath(""), std::string());
    }
    screen.GetEvents().AddSink(*this);
}

TSound::~TSound()
{
    GetScreen().GetEvents().RemoveSink(*this);
    // Stop only asks the cue to stop; ReleaseCue afterwards drops it in case no stop report has
    // arrived yet.
    Stop();
    ReleaseCue();
}

bool TSound::Play(bool onlyWhenActive)
{
    // Set before the early returns, so a failed Play leaves stop-on-deactivate on.
    m_StopOnDeactivate = true;
    // A held cue means it still plays. Returning false without restarting is what lets callers
    // call Play every frame.
    if (m_pCue) {
        return false;
    }
    if (onlyWhenActive && !GetScreen().IsActive()) {
        return false;
    }
    const GameContext & context = GetScreen().GetContext();
    if (!context.HasSound()) {
        return false;
    }
    m_pCue = context.GetSound().CadiEngine().StartSound(m_Event, false);
    if (!m_pCue) {
        return false;
    }
    // Changed only once a cue has actually started.
    m_StopOnDeactivate = onlyWhenActive;
    m_pCue->AddSink(*this);
    return true;
}

void TSound::Stop()
{
    if (m_pCue) {
        // The cue reports its stop, which releases it here.
        RefCounterPtr<CadiSound> cue = m_pCue;
        cue->Stop(false);
    }
}

void TSound::ReleaseCue()
{
    if (m_pCue) {
        m_pCue->RemoveSink(*this);
        m_pCue = nullptr;
    }
}

void TSound::OnScreenActivate(Screen &)
{
    if (m_PlayOnLoad) {
        Play(true);
    }
}

void TSound::OnScreenDeactivate(Screen &)
{
    if (m_StopOnDeactivate) {
        Stop();
    }
}

void TSound::OnCadiSoundStopped(CadiSound & cue)
{
    // Stop reports of any other cue are ignored.
    if (&cue == m_pCue.Get()) {
        ReleaseCue();
    }
}

void impl::TSoundFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                 RefCounterPtr<TObjectBase> & out) const
{
    out = new TSound(screen, node);
}

} // namespace zyn
