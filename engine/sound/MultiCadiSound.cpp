/*
 * Plays a list of files in turn, in an order shuffled once at construction when asked, and loops
 * when asked. Update, called each frame, moves to the next file when the current one ends or, with
 * cross-fading, when its remaining time falls within the fade window; the old player then becomes
 * the previous one and fades out while the new one fades in.
 */
#include "engine/sound/MultiCadiSound.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/Random.h"
#include "engine/sound/SimpleCadiSound.h"
#include "engine/sound/SoundLog.h"

#include <algorithm>
#include <utility>

namespace zyn::impl {
namespace {

// A number from 0 to maximum, drawn from as many 15-bit values of the generator as the
// range needs.
std::size_t RandomUpTo(std::size_t maximum)
{
    // Each pass appends one 15-bit draw until the drawn span covers range; for maximum 3 the range
    // is 4, so one draw is taken and reduced modulo 4.
    const std::size_t range = maximum + 1;
    std::size_t value = 0;
    for (std::size_t span = 1; span < range; span *= Random::c_Max + 1) {
        value = value * (Random::c_Max + 1) + static_cast<std::size_t>(Random::Next());
    }
    return value % range;
}

void Shuffle(std::vector<std::string> & files)
{
    // Swaps each position with a random one at or before it, so any order of the list can come
    // out.
    for (std::size_t i = 1; i < files.size(); ++i) {
        std::swap(files[i], files[RandomUpTo(i)]);
    }
}

} // namespace

float CrossFadeSeconds(float length)
{
    // A 6-second file fades over 3 seconds; a 20-second file is capped at 5.
    return std::min(MultiCadiSound::c_CrossFadeSeconds, length / 2.0f);
}

MultiCadiSound::MultiCadiSound(AudioFactory & factory, std::vector<std::string> files, bool shuffle, bool loop,
                               int fade, float eventVolume)
    : m_pFactory(&factory), m_Files(std::move(files)), m_Loop(loop), m_Fade(fade), m_EventVolume(eventVolume)
{
    if (shuffle) {
        Shuffle(m_Files);
    }
}

void MultiCadiSound::ApplyVolumes()
{
    const float volume = m_MasterVolume * m_EventVolume;
    if (m_pCurrent) {
        // m_CrossFade is the new file's share and the previous file gets the rest, so the two
        // shares sum to the full volume.
        m_pCurrent->SetVolume(volume * m_CrossFade);
    }
    if (m_pPrevious) {
        m_pPrevious->SetVolume(volume * (1.0f - m_CrossFade));
    }
}

void MultiCadiSound::StartCurrent()
{
    try {
        m_pCurrent = CreateCuePlayer(*m_pFactory, m_Files[m_Index]);
    } catch (const Exception & e) {
        WriteSoundRecord(e_LogRecord::Error, e.GetErrorMessage());
    }
}

void MultiCadiSound::ForBothPlayers(void (AudioPlayer::*action)())
{
    for (const RefCounterPtr<AudioPlayer> & player : {m_pCurrent, m_pPrevious}) {
        if (player) {
            (player.Get()->*action)();
        }
    }
}

void MultiCadiSound::Play()
{
    // A file that still plays out after a failed successor is resumed, not restarted.
    if (!m_pCurrent && !m_pPrevious && !m_Files.empty()) {
        m_Index = 0;
        StartCurrent();
        ApplyVolumes();
    }
    ForBothPlayers(&AudioPlayer::Play);
    m_Playing = true;
}

void MultiCadiSound::Pause()
{
    ForBothPlayers(&AudioPlayer::Pause);
    m_Playing = false;
}

void MultiCadiSound::Stop()
{
    ForBothPlayers(&AudioPlayer::Stop);
    m_pCurrent.Reset();
    m_pPrevious.Reset();
    // An index past the last file with no players makes IsFinished true, and the next Play starts
    // again from the first file.
    m_Index = static_cast<int>(m_Files.size());
    m_Playing = false;
}

void MultiCadiSound::SetVolume(float volume)
{
    m_MasterVolume = volume;
    ApplyVolumes();
}

bool MultiCadiSound::ShouldSwitch()
{
    if (m_pCurrent->IsFinished()) {
        return true;
    }
    // The last file of a sequence that does not loop plays to its end.
    const bool isLast = m_Index + 1 >= static_cast<int>(m_Files.size());
    if (!IsCrossFading() || (isLast && !m_Loop)) {
        return false;
    }
    float position = 0.0f;
    float length = 0.0f;
    if (!m_pCurrent->GetPlayPosition(&position, &length) || length <= 0.0f) {
        return false;
    }
    // With a 20-second file, the switch comes once 5 seconds or less remain.
    return length - position <= CrossFadeSeconds(length);
}

void MultiCadiSound::SwitchToNext()
{
    m_pPrevious = m_pCurrent;
    m_pCurrent.Reset();
    ++m_Index;
    if (m_Index >= static_cast<int>(m_Files.size())) {
        if (!m_Loop) {
            // Without loop this is reached only when the last file has ended; it stays as previous
            // until the next Update removes it, after which the cue is finished.
            return;
        }
        m_Index = 0;
    }
    StartCurrent();
    if (m_pCurrent) {
        // The volume is set before Play with the old factor; UpdatePrevious below sets the real
        // mix in the same call.
        ApplyVolumes();
        m_pCurrent->Play();
    }
    UpdatePrevious();
}

void MultiCadiSound::UpdatePrevious()
{
    if (!m_pPrevious) {
        return;
    }
    if (m_pPrevious->IsFinished()) {
        m_pPrevious->Stop();
        m_pPrevious.Reset();
        m_CrossFade = 1.0f;
        ApplyVolumes();
        return;
    }
    // The next file could not be played: the old one plays out at full volume.
    if (!m_pCurrent) {
        m_CrossFade = 0.0f;
        ApplyVolumes();
        return;
    }
    float position = 0.0f;
    float length = 0.0f;
    m_CrossFade = 0.0f;
    if (m_pPrevious->GetPlayPosition(&position, &length) && length > 0.0f) {
        // With 20 seconds and 17 played, 3 remain of a 5-second fade: the factor is 0.4, so the
        // new file plays at 0.4 and the old one at 0.6.
        m_CrossFade = std::clamp(1.0f - (length - position) / CrossFadeSeconds(length), 0.0f, 1.0f);
    }
    ApplyVolumes();
}

void MultiCadiSound::Update(float)
{
    // Before the first Play there is nothing to advance.
    if (m_Index == -1) {
        return;
    }
    if (m_pCurrent && ShouldSwitch()) {
        SwitchToNext();
        return;
    }
    UpdatePrevious();
}

} // namespace zyn::impl
