#pragma once

namespace zyn {

// The window-message pump of the frame cycle. In wait mode (the window is inactive) a
// cycle waits for one message instead of taking what is queued.
class MessageLoop {
public:
    explicit MessageLoop(bool waitMode) : m_WaitMode(waitMode) {}

    void SetWaitMode(bool waitMode) { m_WaitMode = waitMode; }
    bool GetWaitMode() const { return m_WaitMode; }

    // With wait mode on and allowWait, waits for exactly one message and dispatches it unless
    // it is the quit message. Otherwise dispatches every queued message, stopping at a quit
    // message, which is dropped.
    void ProcessMessages(bool allowWait);

private:
    bool m_WaitMode;
};

} // namespace zyn
