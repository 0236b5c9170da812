/*
 * Shares one OpenAL device and context across the process. Open hands out the live device from a
 * weak pointer, or opens a new device and makes its context current. Acquire first takes a device
 * that OpenAhead started opening on another thread. Releasing the last shared_ptr runs the
 * destructor, which closes the context and the device. Locks are always taken AheadMutex before
 * DeviceMutex, never the other way round.
 */
#include "engine/platform/openal/AudioDeviceAL.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <future>
#include <mutex>
#include <system_error>

namespace zyn::impl {

struct AudioDeviceAL::Handles {
    ALCdevice * device = nullptr;
    ALCcontext * context = nullptr;
};

namespace {

std::mutex & DeviceMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

std::weak_ptr<AudioDeviceAL> & SharedDevice()
{
    static std::weak_ptr<AudioDeviceAL> s_Device;
    return s_Device;
}

// The device being opened ahead, until the next Acquire takes it.
std::mutex & AheadMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

std::future<std::shared_ptr<AudioDeviceAL>> & Ahead()
{
    static std::future<std::shared_ptr<AudioDeviceAL>> s_Device;
    return s_Device;
}

} // namespace

AudioDeviceAL::AudioDeviceAL(std::unique_ptr<Handles> handles) : m_pHandles(std::move(handles)) {}

AudioDeviceAL::~AudioDeviceAL()
{
    // Detaches the context first, so it is not current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pHandles->context);
    alcCloseDevice(m_pHandles->device);
}

void AudioDeviceAL::OpenAhead()
{
    std::lock_guard<std::mutex> lock(AheadMutex());
    // A pending future or a live device makes the call do nothing, so repeated calls start at most
    // one thread.
    if (Ahead().valid() || IsOpen()) {
        return;
    }
    try {
        Ahead() = std::async(std::launch::async, &AudioDeviceAL::Open);
    } catch (const std::system_error &) {
        // Without a thread the device opens when it is first acquired.
    }
}

std::shared_ptr<AudioDeviceAL> AudioDeviceAL::Acquire()
{
    {
        std::lock_guard<std::mutex> lock(AheadMutex());
        if (Ahead().valid()) {
            // get waits for the thread and leaves the future invalid, so later calls open or reuse
            // the device directly; a null result from that thread is returned without a retry.
            return Ahead().get();
        }
    }
    return Open();
}

bool AudioDeviceAL::IsOpen()
{
    std::lock_guard<std::mutex> lock(DeviceMutex());
    return !SharedDevice().expired();
}

std::shared_ptr<AudioDeviceAL> AudioDeviceAL::Open()
{
    std::lock_guard<std::mutex> lock(DeviceMutex());
    // The weak pointer lets the device close when its last user lets it go, instead of living for
    // the whole process.
    std::shared_ptr<AudioDeviceAL> device = SharedDevice().lock();
    if (device) {
        return device;
    }
    auto handles = std::make_unique<Handles>();
    handles->device = alcOpenDevice(nullptr);
    if (!handles->device) {
        return nullptr;
    }
    handles->context = alcCreateContext(handles->device, nullptr);
    // alcMakeContextCurrent sets the context for the whole process, so a device opened on the
    // ahead thread also serves the caller's thread.
    if (!handles->context || !alcMakeContextCurrent(handles->context)) {
        if (handles->context) {
            alcDestroyContext(handles->context);
        }
        alcCloseDevice(handles->device);
        return nullptr;
    }
    device.reset(new AudioDeviceAL(std::move(handles)));
    SharedDevice() = device;
    return device;
}

bool AudioDeviceAL::Probe()
{
    return Acquire() != nullptr;
}

} // namespace zyn::impl
