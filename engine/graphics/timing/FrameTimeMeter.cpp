/*
 * Reports a frame time as the median of the recent intervals between Measure calls, capped at
 * c_MaxFrameTime. The first call measures from the construction time.
 */
#include "engine/graphics/timing/FrameTimeMeter.h"

#include <algorithm>

namespace zyn {

FrameTimeMeter::FrameTimeMeter(double now) : m_StartTime(now), m_PreviousElapsed(0.0), m_CurrentElapsed(0.0)
{
    m_Intervals.reserve(static_cast<std::size_t>(m_Window));
}

float FrameTimeMeter::Measure(double now)
{
    m_PreviousElapsed = m_CurrentElapsed;
    m_CurrentElapsed = now - m_StartTime;
    const auto interval = static_cast<float>(m_CurrentElapsed - m_PreviousElapsed);
    // Once m_Window intervals are held, the oldest is dropped before the new one is added.
    if (m_Intervals.size() == static_cast<std::size_t>(m_Window)) {
        m_Intervals.erase(m_Intervals.begin());
    }
    m_Intervals.push_back(interval);
    // nth_element reorders the data, so it works on a copy to keep m_Intervals in arrival order.
    // For an even count it picks the upper middle: with 4 intervals, the third smallest.
    m_Sorted = m_Intervals;
    const auto middle = m_Sorted.begin() + static_cast<std::ptrdiff_t>(m_Sorted.size() / 2);
    std::nth_element(m_Sorted.begin(), middle, m_Sorted.end());
    if (*middle < c_MaxFrameTime) {
        return *middle;
    }
    return static_cast<float>(c_MaxFrameTime);
}

} // namespace zyn
