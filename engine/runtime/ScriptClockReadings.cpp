#include "engine/runtime/ScriptClockReadings.h"

#include "engine/runtime/ScriptClock.h"

#include <ctime>

namespace zyn {

double ScriptClockReadings::ThreadSeconds() const
{
    return ScriptClock::ThreadSeconds();
}

double ScriptClockReadings::WallSeconds() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const ScriptClockReadings & ScriptClockReadings::System()
{
    static const ScriptClockReadings system;
    return system;
}

} // namespace zyn
