#pragma once

#include <cstdint>
#include <limits>

namespace zyn {

// Coins, tool amounts and scores are kept in 32 bits, and a saved game may hold one at the
// very end of its row. A sum that wrapped round would turn a full purse into a debt and a
// full stock of a tool into none, so a sum past either end stays at that end.
constexpr std::int32_t CountSum(std::int32_t count, std::int32_t delta)
{
    const std::int64_t sum = static_cast<std::int64_t>(count) + delta;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(sum);
}

// Whether the whole of delta can be added to count within its row.
constexpr bool CountTakes(std::int32_t count, std::int32_t delta)
{
    return CountSum(count, delta) == static_cast<std::int64_t>(count) + delta;
}

} // namespace zyn
