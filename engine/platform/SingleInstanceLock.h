#pragma once

#include <string>

namespace zyn {

class Window;

namespace impl {

// One running instance per window class: a lock file named after the class in a folder
// only the user can write to: $XDG_RUNTIME_DIR, else "velmocore-" and the user's number in
// $TMPDIR (else /tmp), else, when someone else has that name, "velmocore-locks" in the user's
// data folder ($XDG_DATA_HOME, else ~/.local/share). The holder records its window in the
// file, so that a second instance can bring it to the front before it exits. The file is
// never opened through a link; when no private folder or lock file can be had, the game runs
// without the lock.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const std::string & className);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock & operator=(const SingleInstanceLock &) = delete;

    // This instance holds the lock.
    bool IsAcquired() const { return m_Acquired; }
    // Another instance holds the lock; neither holds when the lock file cannot be had.
    bool IsHeldElsewhere() const { return m_HeldElsewhere; }
    // The lock file; "" when there is no private folder.
    const std::string & GetPath() const { return m_Path; }
    // Records the holder's window for later instances; nothing without an X server.
    void PublishWindow(const Window & window);
    // Asks the holder's window to come to the front; false when no window is known.
    bool ActivateRunningInstance() const;

    // The private folder of the lock files; "" when there is none.
    static std::string GetLockFolder();
    // "" when there is no private folder.
    static std::string GetLockPath(const std::string & className);

private:
    std::string m_Path;
    int m_File = -1;
    bool m_Acquired = false;
    bool m_HeldElsewhere = false;
};

} // namespace impl
} // namespace zyn
