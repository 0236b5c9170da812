#pragma once

namespace TarnelCore {

class FadeShieldScreen;

// Told when a fade of the shield starts (true) and when a running fade reaches its end (false).
class FadeShieldEventSink {
public:
    virtual ~FadeShieldEventSink() = default;
    virtual void OnFadeShieldChanged(FadeShieldScreen & shield, bool active) = 0;
};

} // namespace TarnelCore
