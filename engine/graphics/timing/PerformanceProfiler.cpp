/*
 * Timestamps each game cycle at its four hooks, turns the stamps into render, calculate and
 * display phases, and feeds those to the active performance checks and to a 30-cycle slowness
 * window. Decided checks leave the active list, with their names recorded as finished and, when
 * slow, as low; a mode change of the window restarts them through RecheckPerformance.
 */
#include "engine/graphics/timing/PerformanceProfiler.h"

#include "engine/graphics/timing/GraphicsTime.h"

#include <algorithm>

namespace zyn {
namespace {

constexpr double c_DefaultCheckDuration = 3.0;

} // namespace

PerformanceProfiler::PerformanceProfiler(GraphicsWindow & window) : m_pWindow(&window)
{
    m_pWindow->GraphicsEvents().AddSink(*this);
}

PerformanceProfiler::~PerformanceProfiler()
{
    m_pWindow->GraphicsEvents().RemoveSink(*this);
}

void PerformanceProfiler::OnGameCycleBegin()
{
    m_DrawCalls = 0;
    m_CycleStarted = true;
    m_Begin = GetGraphicsTime();
}

void PerformanceProfiler::OnGameCycleRender()
{
    m_Render = GetGraphicsTime();
}

void PerformanceProfiler::OnGameCycleCalc()
{
    m_Calculate = GetGraphicsTime();
}

void PerformanceProfiler::OnGameCycleDisplay()
{
    // A Display with no Begin since the last Display is ignored, so each cycle is analysed once.
    if (!m_CycleStarted) {
        return;
    }
    m_CycleStarted = false;
    m_Display = GetGraphicsTime();
    AnalyzeCycleData(m_Begin, m_Render, m_Calculate, m_Display);
}

float PerformanceProfiler::GetFrameRate() const
{
    // Answers 0 until the first window closes; a last cycle of 0.02 s gives 50.
    return m_LastTotal <= 0.0 ? 0.0f : static_cast<float>(1.0 / m_LastTotal);
}

float PerformanceProfiler::GetCalcFrameRate() const
{
    return m_LastCalculate <= 0.0 ? 0.0f : static_cast<float>(1.0 / m_LastCalculate);
}

void PerformanceProfiler::AnalyzeCycleData(double begin, double render, double calculate, double display)
{
    const double total = display - begin;
    const double renderPhase = render - begin;
    const double calculatePhase = calculate - render;
    const double displayPhase = display - calculate;
    ProcessPerformanceChecks(renderPhase, calculatePhase, displayPhase);
    if (IsSlowCycle(renderPhase, calculatePhase, displayPhase)) {
        ++m_SlowCycles;
    }
    if (++m_CycleCount < c_CyclesPerWindow) {
        return;
    }
    // Both rates come from the window's closing cycle alone, not from an average of the 30.
    m_LastTotal = total;
    m_LastCalculate = calculatePhase;
    // Seven slow windows in a row climb from 0 to 7, which jumps to 14; one good window while
    // climbing drops back to 0. From 14 it takes eight good windows, down past 7 to 6 and then 0,
    // to leave low frame rate.
    if (m_SlowCycles >= c_SlowCyclesPerWindow) {
        ++m_Level;
        if (m_Level >= c_LowFrameRateLevel) {
            m_Level = c_MaxLevel;
        }
    } else {
        --m_Level;
        if (m_Level < c_LowFrameRateLevel) {
            m_Level = 0;
        }
    }
    m_Level = std::clamp(m_Level, 0, c_MaxLevel);
    m_CycleCount = 0;
    m_SlowCycles = 0;
}

void PerformanceProfiler::ProcessPerformanceChecks(double render, double calculate, double display)
{
    // The delay counts down in cycle time; the cycle that uses it up is already analysed.
    if (m_RecheckDelay > 0.0f) {
        m_RecheckDelay -= static_cast<float>(render + calculate + display);
        if (m_RecheckDelay > 0.0f) {
            return;
        }
    }
    for (auto it = m_ActiveChecks.begin(); it != m_ActiveChecks.end();) {
        PerformanceCheck & check = **it;
        check.AnalyzeCycle(render, calculate, display);
        const int result = check.GetPerformance();
        if (result == PerformanceCheck::c_Undecided) {
            ++it;
            continue;
        }
        // A decided check is finished: a slow verdict marks its name low, a fast one clears an
        // earlier low mark.
        m_FinishedNames.insert(check.GetCheckName());
        if (result < 0) {
            m_LowNames.insert(check.GetCheckName());
        } else {
            m_LowNames.erase(check.GetCheckName());
        }
        it = m_ActiveChecks.erase(it);
    }
}

void PerformanceProfiler::StartPerformanceCheck(RefCounterPtr<PerformanceCheck> check)
{
    const std::string name = check ? check->GetCheckName() : std::string();
    const bool active = std::any_of(m_ActiveChecks.begin(), m_ActiveChecks.end(),
                                    [&](const RefCounterPtr<PerformanceCheck> & c) { return c->GetCheckName() == name; });
    // A name already running or already decided does not start again until RecheckPerformance
    // clears the finished names; a null check is replaced by a default one of 3 seconds.
    if (active || m_FinishedNames.count(name) != 0) {
        return;
    }
    if (!check) {
        check = new PerformanceCheck(name, c_DefaultCheckDuration);
    }
    m_ActiveChecks.push_back(check);
}

void PerformanceProfiler::EndPerformanceCheck(const std::string & name)
{
    const auto found = std::find_if(m_ActiveChecks.begin(), m_ActiveChecks.end(),
                                    [&](const RefCounterPtr<PerformanceCheck> & c) { return c->GetCheckName() == name; });
    if (found != m_ActiveChecks.end()) {
        m_ActiveChecks.erase(found);
    }
}

void PerformanceProfiler::RecheckPerformance(float delay)
{
    for (const RefCounterPtr<PerformanceCheck> & check : m_ActiveChecks) {
        check->Reset();
    }
    // Low marks stay, so IsLowPerformance keeps the last verdict until the new checks decide.
    m_FinishedNames.clear();
    m_RecheckDelay += delay;
}

} // namespace zyn
