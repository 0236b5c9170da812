/*
 * Binds Reachability::Instance to the always-reachable dummy through a singleton factory.
 */
#include "engine/services/ReachabilityDummyImpl.h"

namespace zyn {

Reachability & Reachability::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ReachabilityDummyImpl, Reachability>();
}

} // namespace zyn
