#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {

// One streaming sound source fed by its owner with whole buffers of interleaved PCM, two
// buffers used in turn. Sample layouts are those of Ogg Vorbis (for more than two channels
// too); the output arranges them for its device.
class AudioStreamOutput : public RefCounter {
public:
    static constexpr int c_BufferCount = 2;

    // Buffers holding sound that the source has not played yet.
    virtual int GetQueuedCount() const = 0;
    // Queued buffers that the source has played.
    virtual int GetProcessedCount() const = 0;
    // Fills buffer index (0 or 1, not queued) and queues it; false on a device error.
    virtual bool QueueBuffer(int index, const void * samples, unsigned bytes) = 0;
    // Takes back one processed buffer, fills and queues it again; false when none was
    // processed or the device refuses.
    virtual bool RequeueProcessedBuffer(const void * samples, unsigned bytes) = 0;

    // False on a device error.
    virtual bool Play() = 0;
    virtual void Pause() = 0;
    // Stops and takes back every processed buffer.
    virtual void Stop() = 0;
    virtual bool IsSourcePlaying() const = 0;

    // 0..1 between the source's least and greatest gain.
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() const = 0;
    // Where in the queued sound playback stands, in seconds.
    virtual void SetOffset(float seconds) = 0;
};

} // namespace zyn
