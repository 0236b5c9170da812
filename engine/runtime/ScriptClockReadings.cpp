/*
 * Gives the default readings: processor seconds from the script clock's thread timer, wall seconds
 * from the platform's coarse monotonic timer, through one shared instance.
 */
#include "engine/runtime/ScriptClockReadings.h"

#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/ScriptClock.h"

namespace zyn {

double ScriptClockReadings::ThreadSeconds() const
{
    return ScriptClock::ThreadSeconds();
}

double ScriptClockReadings::WallSeconds() const
{
    return PlatformServices::Get().coarseMonotonicSeconds();
}

const ScriptClockReadings & ScriptClockReadings::System()
{
    static const ScriptClockReadings system;
    return system;
}

} // namespace zyn
