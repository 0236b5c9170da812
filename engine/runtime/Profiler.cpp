/*
 * Times a scope from construction to destruction and prints start, intermediate and end lines.
 * Every Print measures its own duration into the shared c_Correction, and GetTime subtracts that
 * sum, so printing by any profiler, nested ones included, is left out of every profiler's elapsed
 * time.
 */
#include "engine/runtime/Profiler.h"

#include "engine/runtime/SystemInfo.h"

#include <iostream>
#include <sstream>

namespace zyn {

double Profiler::c_Correction = 0;

Profiler::Profiler(const std::string & name, double threshold) : m_Name(name), m_Threshold(threshold)
{
    if (m_Threshold == 0) {
        Print("===== " + m_Name + " START =====");
    }
    // Read after the start line is printed, so that line's cost is not counted.
    m_StartTime = GetTime();
}

Profiler::~Profiler()
{
    const double elapsed = GetElapsedTime();
    if (elapsed >= m_Threshold) {
        Print("===== " + m_Name + ": " + Milliseconds(elapsed) + " ms END =====");
    }
}

void Profiler::InterReport(const std::string & text)
{
    Print("    " + text + ": " + Milliseconds(GetElapsedTime()) + " ms");
}

double Profiler::GetElapsedTime() const
{
    return GetTime() - m_StartTime;
}

double Profiler::GetTime()
{
    // If a nested profiler spends 0.002 s printing, every running profiler's elapsed time drops by
    // 0.002 s.
    return SystemInfo::Instance().GetTime() - c_Correction;
}

void Profiler::Print(const std::string & line)
{
    const double start = SystemInfo::Instance().GetTime();
    std::cout << line << std::endl;
    c_Correction += SystemInfo::Instance().GetTime() - start;
}

std::string Profiler::Milliseconds(double seconds)
{
    std::ostringstream text;
    // Fixed notation with one decimal: 0.01234 s prints as "12.3".
    text.setf(std::ios_base::fixed, std::ios_base::floatfield);
    text.precision(1);
    text << seconds * 1000.0;
    return text.str();
}

} // namespace zyn
