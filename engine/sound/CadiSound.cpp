/*
 * Turns an event element of the catalogue into a cue: its files, volume and flags pick a silent,
 * single-file or multi-file implementation, which the cue wraps. Play, Stop and the per-frame
 * OnUpdate drive that implementation and a fade factor, and every stop, at once or at the end of a
 * fade or of the files, passes through StopImpl to the sinks.
 */
#include "engine/sound/CadiSound.h"

#include "engine/resources/LocaleWildcard.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "engine/sound/MultiCadiSound.h"
#include "engine/sound/SimpleCadiSound.h"
#include "engine/sound/SoundLog.h"

#include <algorithm>
#include <vector>

namespace zyn {
namespace {

// A volume above 1 is a percentage.
float ReadEventVolume(const XmlNode & element)
{
    float volume = 1.0f;
    if (!FromXml(element.GetString(XmlPath("Volume"), std::string()), volume)) {
        // An unreadable value means full volume.
        volume = 1.0f;
    }
    // Example: 80 gives 0.8 and 0.5 stays 0.5; exactly 1 is not above 1 and stays full volume.
    return volume > 1.0f ? volume / 100.0f : volume;
}

// File1, File2, ... up to the first missing or empty one, "{lng}" filled in.
std::vector<std::string> ReadFiles(const XmlNode & element)
{
    std::vector<std::string> files;
    for (int n = 1;; ++n) {
        const std::string file = element.GetString(XmlPath("File" + std::to_string(n)), std::string());
        // A gap ends the list: with File1 and File3 only File1 is read.
        if (file.empty()) {
            return files;
        }
        files.push_back(LocaleWildcard::Replace(file, std::string()));
    }
}

std::unique_ptr<impl::CadiSoundImpl> CreateImpl(AudioFactory & factory, const XmlNode & element)
{
    std::vector<std::string> files = ReadFiles(element);
    const float volume = ReadEventVolume(element);
    const bool shuffle = ReadEventFlag(element, "PlayAll") != 0 && ReadEventFlag(element, "Shuffle") != 0;
    const bool loop = ReadEventFlag(element, "Loop") != 0;
    const int fade = ReadEventFlag(element, "Fade");
    // An event without files still gives a cue, one that is silent, rather than null.
    if (files.empty()) {
        return std::make_unique<impl::SilentCadiSound>();
    }
    // Example: one file with Loop=1 and Fade=2 goes to MultiCadiSound; with Loop=0 it goes to
    // SimpleCadiSound.
    if (files.size() == 1 && !(loop && fade != 0)) {
        return std::make_unique<impl::SimpleCadiSound>(factory, files.front(), volume, loop);
    }
    return std::make_unique<impl::MultiCadiSound>(factory, std::move(files), shuffle, loop, fade, volume);
}

} // namespace

int ReadEventFlag(const XmlNode & element, const std::string & key)
{
    int value = 0;
    return FromXml(element.GetString(XmlPath(key), std::string()), value) ? value : 0;
}

CadiSound::CadiSound(const std::string & event, e_SoundType type, std::unique_ptr<impl::CadiSoundImpl> implementation)
    : m_Event(event), m_Type(type), m_pImpl(std::move(implementation)), m_Maker(ScriptWorkAccount::Current())
{
}

CadiSound * CadiSound::Create(AudioFactory & factory, const std::string & event, const XmlNode & element)
{
    try {
        const e_SoundType type = StringToSoundType(element.GetString(XmlPath("Type"), std::string()));
        return new CadiSound(event, type, CreateImpl(factory, element));
    } catch (const Exception & e) {
        WriteSoundRecord(e_LogRecord::Error, e.GetErrorMessage());
        return nullptr;
    }
}

void CadiSound::Play(bool fadeIn)
{
    m_FadingIn = fadeIn;
    if (fadeIn) {
        m_FadeFactor = 0.0f;
    }
    SetVolume();
    m_pImpl->Play();
    WriteSoundRecord(e_LogRecord::Info, m_Event);
}

void CadiSound::Stop(bool fadeOut)
{
    m_FadingOut = fadeOut;
    // A fading stop leaves the implementation playing; UpdateFading ends it once the factor
    // reaches 0.
    if (!fadeOut) {
        StopImpl();
    }
    WriteSoundRecord(e_LogRecord::Info, m_Event + " stop.");
}

void CadiSound::StopImpl()
{
    m_pImpl->Stop();
    Signal(&CadiSoundEventSink::OnCadiSoundStopped, *this);
}

void CadiSound::SetVolume()
{
    m_pImpl->SetVolume(m_FadeFactor * Sound::Instance().GetVolume(m_Type));
}

void CadiSound::OnUpdateVolume(e_SoundType type)
{
    if (type == m_Type) {
        SetVolume();
    }
}

bool CadiSound::UpdateFading(float frameTime)
{
    if (!m_FadingIn && !m_FadingOut) {
        return true;
    }
    // Only the fade factor decides when a fade is over, whatever the other volume factors
    // are; a frame time that is negative or not a number moves nothing.
    const float step = (frameTime > 0.0f ? std::min(frameTime, c_MaxFadeStep) : 0.0f) / c_FadeSeconds;
    // A fade-out wins over an unfinished fade-in and starts from the factor already reached.
    if (m_FadingOut) {
        m_FadeFactor = std::max(m_FadeFactor - step, 0.0f);
        SetVolume();
        return m_FadeFactor > 0.0f;
    }
    m_FadeFactor = std::min(m_FadeFactor + step, 1.0f);
    SetVolume();
    m_FadingIn = m_FadeFactor < 1.0f;
    return true;
}

bool CadiSound::OnUpdate(float frameTime)
{
    // The implementation advances first, so files that run out end the cue even during a fade.
    m_pImpl->Update(frameTime);
    if (m_pImpl->IsFinished() || !UpdateFading(frameTime)) {
        StopImpl();
        return false;
    }
    return true;
}

} // namespace zyn
