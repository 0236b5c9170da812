/*
 * Creates players from clips. The device is acquired once, when the factory is built. Each clip is
 * read whole through the file source and decoded, and preloaded clips stay in a map keyed by file
 * name, so every later player of that file shares them.
 */
#include "engine/platform/openal/AudioFactoryAL.h"

#include "engine/platform/openal/AudioPlayerAL.h"

namespace zyn::impl {

AudioFactoryAL::AudioFactoryAL(AudioFileSource source)
    : m_Source(std::move(source)), m_pDevice(AudioDeviceAL::Acquire())
{
}

std::shared_ptr<AudioClipAL> AudioFactoryAL::LoadClip(const std::string & fileName) const
{
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!m_Source(fileName, *bytes)) {
        return nullptr;
    }
    return AudioClipAL::Create(m_pDevice, std::move(bytes));
}

RefCounterPtr<AudioPlayer> AudioFactoryAL::CreatePlayer(const std::string & fileName)
{
    if (!m_pDevice) {
        return nullptr;
    }
    const auto preloaded = m_Preloaded.find(fileName);
    // A file that was not preloaded is read and decoded anew for each player.
    std::shared_ptr<AudioClipAL> clip = preloaded != m_Preloaded.end() ? preloaded->second : LoadClip(fileName);
    if (!clip) {
        return nullptr;
    }
    return AudioPlayerAL::Create(std::move(clip));
}

void AudioFactoryAL::PreloadSound(const std::string & fileName)
{
    // Preloading a name twice keeps the first clip; a failed load leaves no entry, so a later call
    // tries again.
    if (!m_pDevice || m_Preloaded.count(fileName) != 0) {
        return;
    }
    std::shared_ptr<AudioClipAL> clip = LoadClip(fileName);
    if (clip) {
        m_Preloaded.emplace(fileName, std::move(clip));
    }
}

} // namespace zyn::impl
