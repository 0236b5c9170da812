#pragma once

#include <string>

namespace zyn {

// Measures the time of a scope and prints it to standard output (not to the log). The time
// profilers spend printing is left out of every measurement.
class Profiler {
public:
    // With a threshold of 0 prints "===== NAME START =====" first.
    Profiler(const std::string & name, double threshold);
    // Prints "===== NAME: T ms END =====" when at least the threshold has passed.
    ~Profiler();
    Profiler(const Profiler &) = delete;
    Profiler & operator=(const Profiler &) = delete;

    // Prints "    TEXT: T ms".
    void InterReport(const std::string & text);
    // Seconds since the start.
    double GetElapsedTime() const;

    // Seconds that profilers have spent printing.
    static double c_Correction;

private:
    static double GetTime();
    // Prints the line and adds the time it took to the correction.
    static void Print(const std::string & line);
    static std::string Milliseconds(double seconds);

    std::string m_Name;
    double m_Threshold;
    double m_StartTime;
};

} // namespace zyn
