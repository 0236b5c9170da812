#pragma once

#include <cstdint>

namespace TarnelCore {

// The average frame rate over the frames of a stretch of play: the frames counted and the
// time between them. A pause leaves the time until the next frame out, and so does a gap
// longer than c_MaxFrameGap (a suspended window, a stalled load), which is no frame of play.
class FrameRateAverage {
public:
    static constexpr double c_MaxFrameGap = 1.0;

    // A frame shown at now (seconds of a steady clock).
    void Measure(double now);
    void Pause() { m_Running = false; }

    // Seconds between the counted frames.
    double GetMeasuredTime() const { return m_Time; }
    // Frames per second; 0 before any time was measured.
    float GetFrameRate() const;

private:
    bool m_Running = false;
    double m_LastFrame = 0.0;
    double m_Time = 0.0;
    std::int64_t m_Frames = 0;
};

} // namespace TarnelCore
