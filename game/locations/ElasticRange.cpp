/*
 * Maps a distance onto a value in three linear pieces, with the range ends turned into distance
 * thresholds.
 */
#include "game/locations/ElasticRange.h"

#include <algorithm>

namespace TarnelCore {

float ElasticRange::Apply(float distance, float base, float low, float high) const
{
    high = std::max(base, high);
    low = std::min(base, low);
    // Example: inner 0.5, outer 0.1, base 0 and high 20 give up = 40, so a distance of 50 gives 20
    // + 10 × 0.1 = 21.
    const float up = (high - base) / m_InnerRatio;
    const float down = (low - base) / m_InnerRatio;
    if (distance < down) {
        return low + (distance - down) * m_OuterRatio;
    }
    if (distance < up) {
        return base + distance * m_InnerRatio;
    }
    return high + (distance - up) * m_OuterRatio;
}

} // namespace TarnelCore
