#pragma once

#include <functional>

namespace zyn {

// Monotonic seconds for frame timing and the profiler.
double GetGraphicsTime();

namespace impl {

// Replaces the time source (tests drive time by hand; the engine may route it to its system
// information service). Null restores the monotonic clock.
void SetGraphicsTimeSource(std::function<double()> source);

} // namespace impl
} // namespace zyn
