/*
 * Sums a clock's deltas while running and signals once the sum reaches the timeout.
 */
#include "engine/graphics/timing/RendererTimer.h"

namespace zyn {

RendererTimer::RendererTimer(RendererClock & clock, float timeout) : m_pClock(&clock), m_Timeout(timeout)
{
    m_pClock->AddSink(*this);
}

RendererTimer::~RendererTimer()
{
    m_pClock->RemoveSink(*this);
}

void RendererTimer::Start()
{
    m_Running = true;
    m_Elapsed = 0.0f;
}

void RendererTimer::OnRendererClockTick(RendererClock & clock)
{
    if (!m_Running) {
        return;
    }
    m_Elapsed += clock.GetTimeDelta();
    if (m_Elapsed >= m_Timeout) {
        // The overshoot is dropped: with timeout 1, deltas of 0.6 and 0.6 fire at 1.2 and restart
        // from 0.
        m_Elapsed = 0.0f;
        Signal(&RendererTimerEventSink::OnRendererTimer, *this);
    }
}

} // namespace zyn
