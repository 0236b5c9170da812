#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>

namespace zyn {

class Renderer;
class RendererClock;

class RendererClockEventSink {
public:
    virtual ~RendererClockEventSink() = default;
    // Fired after the clock advanced.
    virtual void OnRendererClockTick(RendererClock &) {}
};

// Game time advanced by displayed frames times a global speed factor. A new or just-paused
// clock skips its next step, so resuming never produces a jump. Made by Renderer::CreateClock.
class RendererClock : public virtual RefCounter, public EventSourceT<RendererClockEventSink> {
public:
    float GetTime() const { return m_Time; }
    float GetTimeDelta() const { return m_Delta; }

    void PauseTime();
    void ResumeTime();
    bool IsTimePaused() const { return m_PauseCount > 0; }

    // One step of dt frame seconds, times the speed factor.
    void SetFrameTime(float dt);

    // The speed factor of all clocks, 1 at start.
    static void SetOverclocking(float factor) { s_TimeMult = factor; }
    static float GetOverclocking() { return s_TimeMult; }

private:
    friend class Renderer;
    RendererClock() = default;

    float m_Time = 0.0f;
    float m_Delta = 0.0f;
    std::int32_t m_PauseCount = 0;
    bool m_SkipNextStep = true;

    static float s_TimeMult;
};

} // namespace zyn
