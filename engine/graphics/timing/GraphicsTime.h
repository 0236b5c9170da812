#pragma once

#include <functional>

namespace zyn {

// Monotonic seconds for frame timing and the profiler: the engine's system time, or in a
// scripted run with a fixed frame time the run hook's frame clock.
double GetGraphicsTime();

namespace impl {

// Replaces the time source so that tests can drive time by hand; null restores the
// system time.
void SetGraphicsTimeSource(std::function<double()> source);

} // namespace impl
} // namespace zyn
