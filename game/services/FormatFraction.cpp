/*
 * Joins both numbers with " / ": 3 and 10 give "3 / 10".
 */
#include "game/services/FormatFraction.h"

namespace TarnelCore {

std::string FormatFraction(int a, int b)
{
    return std::to_string(a) + " / " + std::to_string(b);
}

} // namespace TarnelCore
