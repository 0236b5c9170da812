/*
 * Steps the clock by dt times the shared factor, but not while paused and not on the first step
 * after creation or a pause.
 */
#include "engine/graphics/timing/RendererClock.h"

namespace zyn {

float RendererClock::s_TimeMult = 1.0f;

void RendererClock::PauseTime()
{
    ++m_PauseCount;
    m_Delta = 0.0f;
    m_SkipNextStep = true;
}

void RendererClock::ResumeTime()
{
    // Extra resumes are ignored.
    if (m_PauseCount > 0) {
        --m_PauseCount;
    }
}

void RendererClock::SetFrameTime(float dt)
{
    if (m_PauseCount != 0) {
        return;
    }
    if (m_SkipNextStep) {
        m_SkipNextStep = false;
        return;
    }
    const float step = s_TimeMult * dt;
    m_Delta = step;
    m_Time += step;
    Signal(&RendererClockEventSink::OnRendererClockTick, *this);
}

} // namespace zyn
