#pragma once

namespace zyn {

// Measures seconds of SystemInfo's time from its start.
class Timer {
public:
    Timer();

    double GetElapsedTime() const;
    // Returns the elapsed time and starts again from now.
    double Restart();

private:
    double m_StartTime;
};

} // namespace zyn
