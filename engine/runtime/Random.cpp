/*
 * A per-thread linear congruential generator; seed 1 gives state 2745024, so Next returns 41.
 */
#include "engine/runtime/Random.h"

#include <cstdint>

namespace zyn {
namespace {

thread_local std::uint32_t t_State = 1;

} // namespace

void Random::Seed(unsigned int seed)
{
    t_State = seed;
}

int Random::Next()
{
    t_State = t_State * 214013u + 2531011u;
    return static_cast<int>((t_State >> 16) & 0x7FFFu);
}

} // namespace zyn
