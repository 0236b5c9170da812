#pragma once

#include "engine/runtime/Mutex.h"
#include "engine/runtime/RandomAccessStream.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>

namespace zyn::impl {

// Reads the scrambled part of a data package in the clear. Positions are positions in the
// package file. The record streams of a package share one of these and read through
// ReadAt, which positions and reads under one lock, so that streams of one package can be
// read alternately or from several threads.
class DataPackageEncoderInputStream : public InputRandomAccessStream {
public:
    DataPackageEncoderInputStream(InputRandomAccessStream & underlying, std::uint32_t packagePassword);
    ~DataPackageEncoderInputStream() override;
    DataPackageEncoderInputStream(const DataPackageEncoderInputStream &) = delete;
    DataPackageEncoderInputStream & operator=(const DataPackageEncoderInputStream &) = delete;

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override;
    void SetPosition(int offset, RandomAccessOrigin origin) override;
    std::string GetName() override;
    unsigned GetSize() const override;
    unsigned GetPosition() const override;

    // Reads up to size clear bytes at a file offset, without regard to the current position.
    void ReadAt(std::uint32_t position, unsigned char * buffer, unsigned size, unsigned & read);

private:
    void ReadUnlocked(unsigned char * buffer, unsigned size, unsigned & read);

    RefCounterPtr<InputRandomAccessStream> m_pUnderlying;
    std::uint32_t m_Password;
    mutable Mutex m_Mutex;
    // Where the underlying stream stands after this stream's last read, so that a record read
    // on from where it stopped costs no seek (a seek drops the file's read buffer).
    std::uint32_t m_KnownPosition = 0;
    bool m_PositionKnown = false;
};

} // namespace zyn::impl
