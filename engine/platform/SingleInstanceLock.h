#pragma once

#include <string>

namespace zyn {

class Window;

namespace impl {

// One running game per data home: an flock on the data home's folder itself, so that two
// starts on one data home find each other whatever else their environments say (a runtime or
// temporary folder of their own would otherwise let both play, and save, over the same
// players). A lock on a file in the data home could be switched off by deleting, renaming
// or replacing that file while a game runs; the folder that the game writes in cannot be
// swapped under its open descriptor. Two paths that lead to one folder through links find
// one lock. The holder records its window in the file "ProgramData/RunningWindow", so that a
// second start can bring it to the front before it exits; that file is only a courtesy and
// holds nothing that the lock depends on. The record is reached through the locked folder,
// never through a link in place of "ProgramData" (it then goes beside it, as every file of the
// data home's own folder does: ApplicationDataStorage::GetProgramDataDirectory), so that
// neither publishing it nor removing it at the end touches a file outside the data home.
class SingleInstanceLock {
public:
    // Makes the data home with its parents when it is missing, then tries the lock.
    explicit SingleInstanceLock(const std::string & dataHome);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock & operator=(const SingleInstanceLock &) = delete;

    // This instance holds the lock.
    bool IsAcquired() const { return m_Acquired; }
    // Another instance holds the lock.
    bool IsHeldElsewhere() const { return m_HeldElsewhere; }
    // Why the lock could be neither taken nor found held ("" when it was): the data home
    // cannot be made or opened, or the system refuses the lock.
    const std::string & GetFailure() const { return m_Failure; }
    // The data home as it was found at the lock: its open folder, -1 when it could not be
    // opened. It stays open for the lock's life.
    int GetFolder() const { return m_Folder; }
    const std::string & GetDataHome() const { return m_DataHome; }
    // Records the holder's window for later instances; nothing without an X server.
    void PublishWindow(const Window & window);
    // The window that the holder recorded: 0 when none is recorded, or when the record is no
    // regular file of this user holding only a window number.
    unsigned long ReadPublishedWindow() const;
    // Asks the holder's window to come to the front; false when no window is known.
    bool ActivateRunningInstance() const;

    // The record's name in the data home's folder "ProgramData".
    static const char * const c_WindowFile;

private:
    // The data home's folder "ProgramData" (or the one beside what is in its place), made
    // first when make is set, opened without following a link; -1 when it cannot be.
    int OpenRecordFolder(bool make) const;

    std::string m_DataHome;
    std::string m_Failure;
    int m_Folder = -1;
    bool m_Acquired = false;
    bool m_HeldElsewhere = false;
};

} // namespace impl
} // namespace zyn
