/*
 * Adds up the gaps between measured frames and divides the frame count by their total.
 */
#include "game/locations/FrameRateAverage.h"

namespace TarnelCore {

void FrameRateAverage::Measure(double now)
{
    const double gap = now - m_LastFrame;
    // The first Measure after construction or a Pause only records its time, and so does a
    // negative or overlong gap.
    if (m_Running && gap >= 0.0 && gap <= c_MaxFrameGap) {
        m_Time += gap;
        ++m_Frames;
    }
    m_LastFrame = now;
    m_Running = true;
}

float FrameRateAverage::GetFrameRate() const
{
    if (m_Time <= 0.0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(m_Frames) / m_Time);
}

} // namespace TarnelCore
