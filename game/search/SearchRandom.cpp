/*
 * Index draws from the engine generator, each built from one or more raw values.
 */
#include "game/search/SearchRandom.h"

#include "engine/runtime/Random.h"

namespace TarnelCore {
namespace {

constexpr std::size_t c_DrawRange = zyn::Random::c_Max + 1;

std::size_t Draw()
{
    return static_cast<std::size_t>(zyn::Random::Next());
}

} // namespace

std::size_t RandomScaledIndex(std::size_t count)
{
    // E.g. r 16384 with count 10 gives 5; the result stays below count.
    return static_cast<std::size_t>(static_cast<double>(Draw()) / c_DrawRange * static_cast<double>(count));
}

std::size_t RandomModuloIndex(std::size_t count)
{
    return Draw() % count;
}

std::size_t RandomUpTo(std::size_t maximum)
{
    std::size_t value = Draw();
    // A maximum of 5 needs one draw; each further draw multiplies the covered range by 32768.
    for (std::size_t span = zyn::Random::c_Max; maximum + 1 > span; span *= c_DrawRange) {
        value = value * c_DrawRange + Draw();
    }
    return value % (maximum + 1);
}

} // namespace TarnelCore
