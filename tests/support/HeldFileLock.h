#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace zyn::test {

// Holds an exclusive lock on the file (made when missing) for its lifetime, so that tests run
// at once take their turns at what the file stands for; the lock goes with the process too.
class HeldFileLock {
public:
    explicit HeldFileLock(const std::string & path) : m_File(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_File >= 0) {
            ::flock(m_File, LOCK_EX);
        }
    }
    ~HeldFileLock()
    {
        if (m_File >= 0) {
            ::close(m_File);
        }
    }
    HeldFileLock(const HeldFileLock &) = delete;
    HeldFileLock & operator=(const HeldFileLock &) = delete;

private:
    int m_File;
};

} // namespace zyn::test
