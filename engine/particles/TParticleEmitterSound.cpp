/*
 * Reads the sound event a particle object plays, taking "Event" and otherwise a second lookup on
 * the same node, and counts how often a play is asked.
 */
#include "engine/particles/TParticleEmitterSound.h"

#include "engine/resources/SettingsNode.h"

namespace zyn::impl {

TParticleEmitterSound::TParticleEmitterSound(Screen &, SettingsNode & node)
    : m_Event(node.GetString("Event", std::string()))
{
    // Only an empty result triggers the second lookup, so a missing "Event" and an "Event" with no
    // text are treated the same.
    if (m_Event.empty()) {
        m_Event = node.GetString(XmlPath(""), std::string());
    }
}

void TParticleEmitterSound::Play(bool)
{
    ++m_PlayCount;
}

} // namespace zyn::impl
