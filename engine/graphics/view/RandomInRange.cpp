/*
 * Scales one generator draw, divided by Random::c_Max in double, onto the span from minimum to
 * maximum.
 */
#include "engine/graphics/view/RandomInRange.h"

#include "engine/runtime/Random.h"

namespace zyn {

float RandomInRange(float minimum, float maximum)
{
    return minimum + (maximum - minimum) * static_cast<float>(Random::Next() / static_cast<double>(Random::c_Max));
}

} // namespace zyn
