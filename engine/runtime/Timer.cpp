/*
 * Measures intervals as differences between SystemInfo::GetTime readings.
 */
#include "engine/runtime/Timer.h"

#include "engine/runtime/SystemInfo.h"

namespace zyn {

Timer::Timer() : m_StartTime(SystemInfo::Instance().GetTime())
{
}

double Timer::GetElapsedTime() const
{
    return SystemInfo::Instance().GetTime() - m_StartTime;
}

double Timer::Restart()
{
    const double now = SystemInfo::Instance().GetTime();
    // One clock read serves both the result and the new start, so no time falls between laps.
    const double elapsed = now - m_StartTime;
    m_StartTime = now;
    return elapsed;
}

} // namespace zyn
