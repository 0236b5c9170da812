/*
 * Keeps a stack of music event names over the cue engine. Each push or pop first changes the
 * stack, then runs one batch that fades out every cue tagged as music and, when a name is left,
 * starts that one with the same tag.
 */
#include "engine/sound/GameSound.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/sound/CadiSoundExec.h"

namespace zyn {

const char * const GameSound::c_MusicTag = "screenmusic";

GameSound::GameSound(CadiSoundEngine & engine) : m_pEngine(&engine)
{
    try {
        RefCounterPtr<SettingsNode> node;
        ResourceLoader::Instance().Settings().GetSettingsNode(XmlPath("framework/TMusic/MainMusic"), node);
        // An empty path reads the node's own text; any engine exception on the way leaves no main
        // music.
        m_MainMusic = node->GetString(XmlPath(""), std::string());
    } catch (const Exception &) {
        m_MainMusic.clear();
    }
}

GameSound::~GameSound()
{
    for (const std::string & event : m_MusicStack) {
        m_pEngine->StopSound(event, false);
    }
}

void GameSound::ChangeMusic(const std::string & event)
{
    CadiSoundExec exec(*m_pEngine);
    exec.BatchStopSoundsWithTag(c_MusicTag, true);
    if (!event.empty()) {
        exec.BatchStartSound(event, c_MusicTag, true);
    }
    exec.Run();
}

void GameSound::PushPlayMusic(const std::string & event)
{
    const std::string name = event.empty() ? m_MainMusic : event;
    // With no name and no main music, the stack stays as it was.
    if (name.empty()) {
        return;
    }
    m_MusicStack.push_back(name);
    ChangeMusic(name);
}

void GameSound::PopMusic()
{
    if (m_MusicStack.empty()) {
        return;
    }
    m_MusicStack.pop_back();
    // Popping the last entry passes an empty name, so the music only fades out.
    ChangeMusic(m_MusicStack.empty() ? std::string() : m_MusicStack.back());
}

} // namespace zyn
