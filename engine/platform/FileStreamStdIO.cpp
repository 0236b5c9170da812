#include "engine/platform/FileStreamStdIO.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/StreamError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace zyn::impl {
namespace {

[[noreturn]] void ThrowSystemError(const std::string & lead, const std::string & name, int error,
    const char * separator = " ")
{
    ThrowStreamError(lead, name, SystemErrorText(error), separator);
}

// open(2)'s flags for an fopen mode ("rb", "w+b", "ab", ...).
int OpenFlags(const std::string & mode)
{
    const bool update = mode.find('+') != std::string::npos;
    switch (mode.empty() ? 'r' : mode[0]) {
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return update ? O_RDWR : O_RDONLY;
    }
}

} // namespace

FileStreamStdIO::FileStreamStdIO(const std::string & path, const std::string & mode) : m_Name(path)
{
    // Paths are UTF-8 on this system and go to it unchanged, through the one opening of files
    // that keeps to regular files and to the data home the game holds.
    std::string why;
    const int descriptor = DataHomeFolderPosix::Open(path, OpenFlags(mode), why);
    if (descriptor < 0) {
        ThrowStreamError("Error opening stream", m_Name, why);
    }
    m_pFile = ::fdopen(descriptor, mode.c_str());
    if (!m_pFile) {
        const int error = errno;
        ::close(descriptor);
        ThrowSystemError("Error opening stream", m_Name, error);
    }
}

FileStreamStdIO::FileStreamStdIO(std::FILE * file, const std::string & name) : m_pFile(file), m_Name(name)
{
}

FileStreamStdIO::~FileStreamStdIO()
{
    if (!m_pFile) {
        return;
    }
    try {
        Finish();
        Close();
    } catch (const Exception & e) {
        WriteFrameworkRecord(e_LogRecord::Error, "File closed with an error: " + e.GetErrorMessage());
        if (m_pFile) {
            std::fclose(m_pFile);
        }
    }
}

std::FILE * FileStreamStdIO::Handle() const
{
    if (!m_pFile) {
        Exception::ThrowInvalidCallException("FileStreamStdIO on a closed file");
    }
    return m_pFile;
}

void FileStreamStdIO::Read(unsigned char * buffer, unsigned size, unsigned & read)
{
    std::FILE * file = Handle();
    errno = 0;
    // A stream belongs to one thread at a time, so the C library's per-call lock is not needed;
    // without it small reads cost a fraction.
    read = static_cast<unsigned>(::fread_unlocked(buffer, 1, size, file));
    if (read < size && !std::feof(file)) {
        ThrowSystemError("Error reading stream", m_Name, errno);
    }
}

void FileStreamStdIO::Write(const unsigned char * data, unsigned size)
{
    std::FILE * file = Handle();
    errno = 0;
    if (::fwrite_unlocked(data, 1, size, file) != size) {
        ThrowSystemError("Error writing stream", m_Name, errno);
    }
}

void FileStreamStdIO::SetPosition(int offset, RandomAccessOrigin origin)
{
    int whence = SEEK_SET;
    if (origin == RandomAccessOrigin::Current) {
        whence = SEEK_CUR;
    } else if (origin == RandomAccessOrigin::End) {
        whence = SEEK_END;
    }
    if (std::fseek(Handle(), offset, whence) != 0) {
        ThrowSystemError("Error setting stream position", m_Name, errno, "  ");
    }
}

unsigned FileStreamStdIO::GetPosition() const
{
    const long position = std::ftell(Handle());
    if (position < 0) {
        ThrowSystemError("Error getting stream position", m_Name, errno, "  ");
    }
    if (static_cast<unsigned long>(position) > UINT_MAX) {
        ThrowSystemError("Error getting stream position", m_Name, EOVERFLOW, "  ");
    }
    return static_cast<unsigned>(position);
}

unsigned FileStreamStdIO::GetSize() const
{
    const unsigned position = GetPosition();
    std::FILE * file = Handle();
    if (std::fseek(file, 0, SEEK_END) != 0) {
        ThrowSystemError("Error setting stream position", m_Name, errno, "  ");
    }
    const unsigned size = GetPosition();
    if (std::fseek(file, static_cast<long>(position), SEEK_SET) != 0) {
        ThrowSystemError("Error setting stream position", m_Name, errno, "  ");
    }
    return size;
}

void FileStreamStdIO::Finish()
{
    std::FILE * file = Handle();
    if (std::fflush(file) != 0) {
        ThrowSystemError("Error writing stream", m_Name, errno);
    }
    // A write that failed inside the C library's buffer (and was perhaps only logged by a
    // wrapper's destructor) leaves the error indicator set.
    if (std::ferror(file)) {
        ThrowSystemError("Error writing stream", m_Name, EIO);
    }
}

void FileStreamStdIO::Sync()
{
    Finish();
    if (::fsync(fileno(Handle())) != 0) {
        ThrowSystemError("Error writing stream", m_Name, errno);
    }
}

void FileStreamStdIO::Close()
{
    std::FILE * file = Handle();
    m_pFile = nullptr;
    if (std::fclose(file) != 0) {
        ThrowSystemError("Error closing stream", m_Name, errno);
    }
}

} // namespace zyn::impl
