#pragma once

#include "engine/runtime/RandomAccessStream.h"

#include <cstdio>
#include <string>

namespace zyn::impl {

// A file opened through the C library. Made by the file system and the safe saver.
class FileStreamStdIO : public InputRandomAccessStream, public OutputRandomAccessStream {
public:
    // Opens through DataHomeFolderPosix::Open, mode as fopen's: throws "Error opening stream" with
    // the reason when the file cannot be opened or is no regular file where one must be.
    FileStreamStdIO(const std::string & path, const std::string & mode);
    // Takes over a file that is already open (the safe saver's unique temporary file).
    FileStreamStdIO(std::FILE * file, const std::string & name);
    // Closes a file that Close did not; failures go to the log.
    ~FileStreamStdIO() override;
    FileStreamStdIO(const FileStreamStdIO &) = delete;
    FileStreamStdIO & operator=(const FileStreamStdIO &) = delete;

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override;
    void Write(const unsigned char * data, unsigned size) override;
    void SetPosition(int offset, RandomAccessOrigin origin) override;
    std::string GetName() override { return m_Name; }
    unsigned GetSize() const override;
    unsigned GetPosition() const override;

    // Flushes the C library's buffer; throws the write error when the data cannot be
    // written (a full disk) or an earlier write through the buffer failed.
    void Finish() override;
    // Finish, then makes the system write the file to its device (fsync).
    void Sync();
    // Closes the file and throws when closing fails; the stream cannot be used afterwards.
    void Close();

private:
    std::FILE * Handle() const;

    std::FILE * m_pFile = nullptr;
    std::string m_Name;
};

} // namespace zyn::impl
