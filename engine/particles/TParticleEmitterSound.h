#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Screen;
class SettingsNode;

namespace impl {

// The sound a particle object plays when its effect starts and restarts: the sound event
// its "Sound" child names ("Event", else the child's own text). A small stand-in until the
// sound T-object exists, which takes its place then; it keeps the event and counts the
// plays asked of it.
class TParticleEmitterSound : public virtual RefCounter {
public:
    TParticleEmitterSound(Screen & screen, SettingsNode & node);

    void Play(bool onlyWhenActive);
    const std::string & GetCadiEvent() const { return m_Event; }
    int GetPlayCount() const { return m_PlayCount; }

private:
    std::string m_Event;
    int m_PlayCount = 0;
};

} // namespace impl
} // namespace zyn
