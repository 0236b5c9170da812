/*
 * Declares a timer that listens to one clock's ticks and signals its own sinks each time the
 * clock's summed deltas reach the timeout; it registers with the clock on construction and leaves
 * on destruction.
 */
#pragma once

#include "engine/graphics/timing/RendererClock.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class RendererTimer;

class RendererTimerEventSink {
public:
    virtual ~RendererTimerEventSink() = default;
    virtual void OnRendererTimer(RendererTimer &) {}
};

// Fires every timeout seconds of a clock's time while running.
class RendererTimer : public virtual RefCounter,
                      public EventSourceT<RendererTimerEventSink>,
                      private RendererClockEventSink {
public:
    RendererTimer(RendererClock & clock, float timeout);
    RendererTimer(const RendererTimer &) = delete;
    RendererTimer & operator=(const RendererTimer &) = delete;
    ~RendererTimer() override;

    // Applies from the next tick, compared against the elapsed time so far.
    void SetTimeout(float timeout) { m_Timeout = timeout; }
    float GetTimeout() const { return m_Timeout; }
    // Restarts from zero elapsed, so Stop then Start never carries on the kept time.
    void Start();
    // Keeps the elapsed time.
    void Stop() { m_Running = false; }
    bool IsRunning() const { return m_Running; }

private:
    void OnRendererClockTick(RendererClock & clock) override;

    RefCounterPtr<RendererClock> m_pClock;
    float m_Timeout;
    float m_Elapsed = 0.0f;
    bool m_Running = false;
};

} // namespace zyn
