#pragma once

#include <cstdint>
#include <vector>

namespace zyn {

// Turns the wall-clock time between presented frames into a smoothed frame time: the median
// of the last three intervals, capped at c_MaxFrameTime.
class FrameTimeMeter {
public:
    static constexpr double c_MaxFrameTime = 0.05;

    explicit FrameTimeMeter(double now);

    // One measurement at a displayed frame; answers the frame time.
    float Measure(double now);

private:
    double m_StartTime;
    std::int32_t m_Window = 3;
    double m_PreviousElapsed;
    double m_CurrentElapsed;
    std::vector<float> m_Intervals;
    std::vector<float> m_Sorted;
};

} // namespace zyn
