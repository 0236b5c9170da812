#pragma once

#include "engine/graphics/timing/PerformanceCheck.h"
#include "engine/graphics/view/GraphicsWindow.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zyn {

// Watches the engine's speed: per game cycle it measures the render, calculate and display
// phases and counts draw calls; every 30 cycles it moves a slowness level (0 to 14); it also
// runs named performance checks.
class PerformanceProfiler : private GraphicsWindowEventSink {
public:
    static constexpr std::int32_t c_CyclesPerWindow = 30;
    static constexpr std::int32_t c_SlowCyclesPerWindow = 3;
    static constexpr std::int32_t c_LowFrameRateLevel = 7;
    static constexpr std::int32_t c_MaxLevel = 14;

    explicit PerformanceProfiler(GraphicsWindow & window);
    PerformanceProfiler(const PerformanceProfiler &) = delete;
    PerformanceProfiler & operator=(const PerformanceProfiler &) = delete;
    ~PerformanceProfiler() override;

    // Game-cycle hooks, called once per cycle in this order.
    void OnGameCycleBegin();
    void OnGameCycleRender();
    void OnGameCycleCalc();
    void OnGameCycleDisplay();

    void OnDrawIndexedPrimitives() { ++m_DrawCalls; }
    int GetDIPCount() const { return m_DrawCalls; }
    void OnFrameTime(float) {}

    float GetFrameRate() const;
    float GetCalcFrameRate() const;
    bool IsLowFrameRate() const { return m_Level >= c_LowFrameRateLevel; }
    int GetSlownessLevel() const { return m_Level; }

    void StartPerformanceCheck(RefCounterPtr<PerformanceCheck> check);
    void EndPerformanceCheck(const std::string & name);
    bool IsLowPerformance(const std::string & name) const { return m_LowNames.count(name) != 0; }
    // Restarts the checks after the delay (seconds of cycle time).
    void RecheckPerformance(float delay);

    // One cycle with given phase durations, as the hooks would measure it.
    void AnalyzeCycleData(double begin, double render, double calculate, double display);

private:
    void OnGraphicsWindowModeChanged(GraphicsWindow &) override { RecheckPerformance(3.0f); }
    void ProcessPerformanceChecks(double render, double calculate, double display);

    RefCounterPtr<GraphicsWindow> m_pWindow;
    bool m_CycleStarted = false;
    std::int32_t m_CycleCount = 0;
    double m_Begin = 0.0;
    double m_Render = 0.0;
    double m_Calculate = 0.0;
    double m_Display = 0.0;
    double m_LastTotal = 0.0;
    double m_LastCalculate = 0.0;
    std::int32_t m_DrawCalls = 0;
    std::int32_t m_SlowCycles = 0;
    std::int32_t m_Level = 0;
    std::set<std::string> m_FinishedNames;
    std::set<std::string> m_LowNames;
    std::vector<RefCounterPtr<PerformanceCheck>> m_ActiveChecks;
    float m_RecheckDelay = 0.0f;
};

} // namespace zyn
