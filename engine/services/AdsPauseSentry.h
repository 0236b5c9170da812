#pragma once

namespace zyn {

// Stops running ads for its lifetime and starts them again afterwards. A sentry made while
// ads are stopped does nothing, so nested sentries restore only what they stopped; they must
// end in the reverse order of their making.
class AdsPauseSentry {
public:
    AdsPauseSentry();
    ~AdsPauseSentry();
    AdsPauseSentry(const AdsPauseSentry &) = delete;
    AdsPauseSentry & operator=(const AdsPauseSentry &) = delete;

private:
    bool m_Stopped = false;
};

} // namespace zyn
