#pragma once

namespace zyn {

// Whether the network can be reached. A framework singleton.
class Reachability {
public:
    static Reachability & Instance();

    virtual bool IsReachable() = 0;

protected:
    virtual ~Reachability() = default;
};

} // namespace zyn
