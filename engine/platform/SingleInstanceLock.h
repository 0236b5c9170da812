#pragma once

#include <string>

namespace zyn {

class Window;

namespace impl {

// One running game per data home: a lock file in the data home itself,
// "ProgramData/Instance.lock", so that two starts on one data home find each other whatever
// else their environments say (a runtime or temporary folder of their own would otherwise
// let both play, and save, over the same players). The holder records its window in the
// file, so that a second start can bring it to the front before it exits. The file is never
// opened through a link; when it cannot be had (a data home that cannot be made), the game
// runs without the lock and meets the data home's fault where it uses it.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const std::string & dataHome);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock & operator=(const SingleInstanceLock &) = delete;

    // This instance holds the lock.
    bool IsAcquired() const { return m_Acquired; }
    // Another instance holds the lock; neither holds when the lock file cannot be had.
    bool IsHeldElsewhere() const { return m_HeldElsewhere; }
    // The lock file.
    const std::string & GetPath() const { return m_Path; }
    // Records the holder's window for later instances; nothing without an X server.
    void PublishWindow(const Window & window);
    // Asks the holder's window to come to the front; false when no window is known.
    bool ActivateRunningInstance() const;

    static std::string GetLockPath(const std::string & dataHome);

private:
    std::string m_Path;
    int m_File = -1;
    bool m_Acquired = false;
    bool m_HeldElsewhere = false;
};

} // namespace impl
} // namespace zyn
