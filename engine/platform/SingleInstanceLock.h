#pragma once

#include <string>

namespace zyn {

class Window;

namespace impl {

// One running instance per window class: a lock file named after the class under
// $XDG_RUNTIME_DIR (else /tmp). The holder records its window in the file, so that a
// second instance can bring it to the front before it exits.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const std::string & className);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock & operator=(const SingleInstanceLock &) = delete;

    // False when another instance holds the lock.
    bool IsAcquired() const { return m_Acquired; }
    // Records the holder's window for later instances; nothing without an X server.
    void PublishWindow(const Window & window);
    // Asks the holder's window to come to the front; false when no window is known.
    bool ActivateRunningInstance() const;

    static std::string GetLockPath(const std::string & className);

private:
    std::string m_Path;
    int m_File = -1;
    bool m_Acquired = false;
};

} // namespace impl
} // namespace zyn
