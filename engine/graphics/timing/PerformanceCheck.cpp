/*
 * Scores each game cycle as slow and as display-bound and, once the summed cycle time of a window
 * passes the duration, turns the shares into a verdict and starts a new window. Slow needs more
 * than 10% slow cycles; fast needs at least 20 cycles with 99% display-bound and is never set over
 * a slow result.
 */
#include "engine/graphics/timing/PerformanceCheck.h"

namespace zyn {
namespace {

constexpr double c_FrameAt60 = 1.0 / 60.0;
constexpr double c_DisplayBoundDisplay = 0.005;
constexpr double c_DisplayBoundWork = 0.7 / 60.0;
constexpr double c_SlowShare = 0.1;
constexpr double c_FastShare = 0.99;
constexpr std::int32_t c_FastMinCycles = 20;

} // namespace

bool IsSlowCycle(double render, double calculate, double display)
{
    return display > c_FrameAt60 || render + calculate > c_FrameAt60;
}

PerformanceCheck::PerformanceCheck(const std::string & name, double duration) : m_Name(name), m_Duration(duration) {}

void PerformanceCheck::Reset()
{
    ResetWindow();
    m_Result = c_Undecided;
}

void PerformanceCheck::ResetWindow()
{
    m_AccumulatedTime = 0.0;
    m_SlowCycles = 0;
    m_DisplayBoundCycles = 0;
    m_Cycles = 0;
}

void PerformanceCheck::AnalyzeCycle(double render, double calculate, double display)
{
    // Display-bound means display waits over 5 ms while render and calculate together stay under
    // 0.7 of a 60 Hz frame, about 11.7 ms.
    const bool displayBound = display > c_DisplayBoundDisplay && render + calculate < c_DisplayBoundWork;
    m_SlowCycles += IsSlowCycle(render, calculate, display) ? 1 : 0;
    m_DisplayBoundCycles += displayBound ? 1 : 0;
    ++m_Cycles;
    m_AccumulatedTime += render + calculate + display;
    if (m_AccumulatedTime <= m_Duration) {
        return;
    }
    const double cycles = m_Cycles;
    if (m_Cycles > 1 && m_SlowCycles / cycles > c_SlowShare) {
        m_Result = c_Slow;
    }
    if (m_Cycles >= c_FastMinCycles && m_Result >= 0 && m_DisplayBoundCycles / cycles >= c_FastShare) {
        m_Result = c_Fast;
    }
    ResetWindow();
}

} // namespace zyn
