#pragma once

#include "engine/platform/AudioFactory.h"
#include "engine/platform/openal/AudioClipAL.h"
#include "engine/platform/openal/AudioDeviceAL.h"

#include <map>
#include <memory>
#include <string>

namespace zyn::impl {

// The back end on OpenAL and libvorbisfile. Every file is read whole through the file
// source on the calling thread and decoded from memory. Without a device it is silent:
// every player is null and preloading does nothing.
class AudioFactoryAL : public AudioFactory {
public:
    explicit AudioFactoryAL(AudioFileSource source);

    RefCounterPtr<AudioPlayer> CreatePlayer(const std::string & fileName) override;
    void PreloadSound(const std::string & fileName) override;

private:
    std::shared_ptr<AudioClipAL> LoadClip(const std::string & fileName) const;

    AudioFileSource m_Source;
    std::shared_ptr<AudioDeviceAL> m_pDevice;
    std::map<std::string, std::shared_ptr<AudioClipAL>> m_Preloaded;
};

} // namespace zyn::impl
