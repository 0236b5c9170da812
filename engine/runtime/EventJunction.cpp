/*
 * Hands out the one EventJunction that a function-local factory holds.
 */
#include "engine/runtime/EventJunction.h"

namespace zyn::impl {

EventJunction & EventJunction::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<EventJunction>();
}

} // namespace zyn::impl
