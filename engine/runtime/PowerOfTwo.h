#pragma once

namespace zyn {

// Texture sides, atlas sheets and tile sizes are powers of two on older devices. Results
// stay at or below 2^30 so that they fit an int whatever the argument.
constexpr long long c_LargestPowerOfTwo = 1ll << 30;

// False for zero and negative values.
constexpr bool IsPowerOfTwo(long long value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The smallest power of two not below value: 1 for values up to 1, at most 2^30.
constexpr int PowerOfTwoAtLeast(long long value)
{
    long long power = 1;
    while (power < value && power < c_LargestPowerOfTwo) {
        power <<= 1;
    }
    return static_cast<int>(power);
}

// The largest power of two not above value: 1 for values up to 1, at most 2^30.
constexpr int PowerOfTwoAtMost(long long value)
{
    long long power = 1;
    while (2 * power <= value && power < c_LargestPowerOfTwo) {
        power <<= 1;
    }
    return static_cast<int>(power);
}

} // namespace zyn
