#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace TarnelCore {

// The random draws of the search, all from the engine's generator, so that a seeded run
// draws the same lists on every machine.

// floor(r * count / 32768): 0 to count - 1.
std::size_t RandomScaledIndex(std::size_t count);
// r mod count.
std::size_t RandomModuloIndex(std::size_t count);
// A number from 0 to maximum, widened by further draws while maximum + 1 exceeds one draw.
std::size_t RandomUpTo(std::size_t maximum);

// Swaps every element k, from the second on, with the element RandomUpTo(k).
template <class T>
void RandomShuffle(std::vector<T> & items)
{
    for (std::size_t k = 1; k < items.size(); ++k) {
        std::swap(items[k], items[RandomUpTo(k)]);
    }
}

} // namespace TarnelCore
