#pragma once

#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>

namespace zyn {

// Classifies the machine as slow or fast from the game cycles it sees: one verdict window
// spans duration seconds of measured cycle time.
class PerformanceCheck : public virtual RefCounter {
public:
    static constexpr int c_Undecided = 0;
    static constexpr int c_Slow = -1;
    static constexpr int c_Fast = 1;

    PerformanceCheck(const std::string & name, double duration);

    const std::string & GetCheckName() const { return m_Name; }

    virtual void Reset();
    virtual void AnalyzeCycle(double render, double calculate, double display);
    virtual int GetPerformance() const { return m_Result; }

private:
    void ResetWindow();

    std::string m_Name;
    double m_Duration;
    double m_AccumulatedTime = 0.0;
    std::int32_t m_SlowCycles = 0;
    std::int32_t m_DisplayBoundCycles = 0;
    std::int32_t m_Cycles = 0;
    std::int32_t m_Result = c_Undecided;
};

// A cycle is slow when its display phase, or its render and calculate phases together, take
// longer than one frame at 60 Hz.
bool IsSlowCycle(double render, double calculate, double display);

} // namespace zyn
