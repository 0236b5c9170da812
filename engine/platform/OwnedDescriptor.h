#pragma once

#include <unistd.h>

#include <cerrno>

namespace zyn {

// A file descriptor that is closed on every way out unless it is handed on. Closing keeps
// errno, so that a failure can be told after the descriptor went.
class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int descriptor) : m_Descriptor(descriptor) {}
    ~OwnedDescriptor() { Reset(-1); }
    OwnedDescriptor(const OwnedDescriptor &) = delete;
    OwnedDescriptor & operator=(const OwnedDescriptor &) = delete;

    int Get() const { return m_Descriptor; }
    int Release()
    {
        const int descriptor = m_Descriptor;
        m_Descriptor = -1;
        return descriptor;
    }
    // Closes the descriptor held, and holds this one.
    void Reset(int descriptor)
    {
        if (m_Descriptor >= 0) {
            const int error = errno;
            ::close(m_Descriptor);
            errno = error;
        }
        m_Descriptor = descriptor;
    }

private:
    int m_Descriptor;
};

} // namespace zyn
