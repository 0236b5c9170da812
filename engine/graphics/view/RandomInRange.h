#pragma once

namespace zyn {

// min + (max - min) * r / 32767 with r the next number of the engine's generator, so the
// result lies in [min, max] with both ends reachable.
float RandomInRange(float minimum, float maximum);

} // namespace zyn
