#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/services/Reachability.h"

namespace zyn {

// The network counts as always there: the services that use it report their own failures.
class ReachabilityDummyImpl : public FrameworkSingleton, public Reachability {
public:
    bool IsReachable() override { return true; }

private:
    friend class zyn::FrameworkSingletonFactory;
    ReachabilityDummyImpl() = default;
    ~ReachabilityDummyImpl() override = default;
};

} // namespace zyn
