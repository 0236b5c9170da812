#pragma once

#include <memory>

namespace zyn::impl {

// The process's one OpenAL device with its context, made current for the whole process.
// It is opened for the first user and closed when the last one lets it go, so every part
// of the engine that plays sound shares it.
class AudioDeviceAL {
public:
    // The open device, opening it when none is; null when no device opens. Waits for a
    // device being opened ahead and takes it.
    static std::shared_ptr<AudioDeviceAL> Acquire();
    // Starts opening the device on a thread of its own when none is open, so that the
    // caller can go on (opening its window, say) while the sound driver starts; the next
    // Acquire takes the device.
    static void OpenAhead();
    // Whether a device is open or one opens now; a device opened only to answer is closed.
    static bool Probe();

    ~AudioDeviceAL();
    AudioDeviceAL(const AudioDeviceAL &) = delete;
    AudioDeviceAL & operator=(const AudioDeviceAL &) = delete;

private:
    struct Handles;

    explicit AudioDeviceAL(std::unique_ptr<Handles> handles);

    static bool IsOpen();
    static std::shared_ptr<AudioDeviceAL> Open();

    std::unique_ptr<Handles> m_pHandles;
};

} // namespace zyn::impl
