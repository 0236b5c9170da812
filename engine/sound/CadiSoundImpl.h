#pragma once

namespace zyn::impl {

// What plays a cue's files. A cue owns exactly one.
class CadiSoundImpl {
public:
    virtual ~CadiSoundImpl() = default;
    // Starts, or resumes after Pause.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // The cue's volume without the event's own factor.
    virtual void SetVolume(float volume) = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void Update(float /*frameTime*/) {}
};

// An event without files: always finished, never playing.
class SilentCadiSound : public CadiSoundImpl {
public:
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void SetVolume(float) override {}
    bool IsPlaying() const override { return false; }
    bool IsFinished() const override { return true; }
};

} // namespace zyn::impl
