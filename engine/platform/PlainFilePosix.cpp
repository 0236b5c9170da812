#include "engine/platform/PlainFilePosix.h"

#include "engine/runtime/StreamError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zyn::impl {
namespace {

const char c_ReadFailure[] = "Error reading file";

// Closes the file on every way out.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_Descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_Descriptor >= 0) {
            ::close(m_Descriptor);
        }
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor & operator=(const Descriptor &) = delete;

    int Get() const { return m_Descriptor; }

private:
    int m_Descriptor;
};

} // namespace

bool PlainFilePosix::IsLink(const std::string & path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool PlainFilePosix::GetSize(const std::string & path, std::uint64_t & size)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void PlainFilePosix::Read(const std::string & path, std::uint64_t maxBytes, std::vector<unsigned char> & bytes)
{
    // Opening a FIFO without O_NONBLOCK waits for a writer; with it, the check below refuses it.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        ThrowStreamError(c_ReadFailure, path, SystemErrorText(errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        ThrowStreamError(c_ReadFailure, path, SystemErrorText(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        ThrowStreamError(c_ReadFailure, path, "It is not a regular file.");
    }
    const std::string tooLarge = "It holds more than " + std::to_string(maxBytes) + " bytes.";
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ThrowStreamError(c_ReadFailure, path, tooLarge);
    }
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Read to the end, which is checked again: the file may have grown meanwhile.
    unsigned char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.Get(), chunk, sizeof(chunk));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ThrowStreamError(c_ReadFailure, path, SystemErrorText(errno));
        }
        if (count == 0) {
            return;
        }
        if (bytes.size() + static_cast<std::uint64_t>(count) > maxBytes) {
            ThrowStreamError(c_ReadFailure, path, tooLarge);
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

} // namespace zyn::impl
