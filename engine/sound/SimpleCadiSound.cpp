/*
 * Wraps one back-end player per cue. The player must exist, since construction throws otherwise
 * and every method then uses it without a check.
 */
#include "engine/sound/SimpleCadiSound.h"

#include "engine/runtime/ExceptionStream.h"

namespace zyn::impl {

RefCounterPtr<AudioPlayer> CreateCuePlayer(AudioFactory & factory, const std::string & fileName)
{
    RefCounterPtr<AudioPlayer> player = factory.CreatePlayer(fileName);
    if (!player) {
        // Ending the stream throws, so a null player is never returned.
        ExceptionStream() << "Sound file absent or invalid: '" << fileName << "'." << zyn::ExceptionStreamEnd;
    }
    return player;
}

SimpleCadiSound::SimpleCadiSound(AudioFactory & factory, const std::string & fileName, float eventVolume, bool loop)
    : m_pPlayer(CreateCuePlayer(factory, fileName)), m_EventVolume(eventVolume)
{
    m_pPlayer->SetLoop(loop);
    m_pPlayer->SetVolume(m_EventVolume);
}

void SimpleCadiSound::Play()
{
    m_pPlayer->Play();
    m_Playing = true;
}

void SimpleCadiSound::Pause()
{
    m_pPlayer->Pause();
    m_Playing = false;
}

void SimpleCadiSound::Stop()
{
    m_pPlayer->Stop();
    m_Playing = false;
}

void SimpleCadiSound::SetVolume(float volume)
{
    // An event volume of 0.5 with a cue volume of 0.8 gives the player 0.4.
    m_pPlayer->SetVolume(m_EventVolume * volume);
}

} // namespace zyn::impl
