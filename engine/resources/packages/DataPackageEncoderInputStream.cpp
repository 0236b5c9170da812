/*
 * Makes reads from a package file come out in the clear by scrambling each block again with the
 * same key, using the file position of the block's first byte. Every read and seek runs under one
 * mutex. The stream remembers where its last read ended, so ReadAt can skip the underlying seek
 * when a record continues from where it stopped. A SetPosition, or a read that throws, drops that
 * knowledge.
 */
#include "engine/resources/packages/DataPackageEncoderInputStream.h"

#include "engine/resources/packages/DataPackageFormat.h"
#include "engine/runtime/FrameworkLog.h"

namespace zyn::impl {

DataPackageEncoderInputStream::DataPackageEncoderInputStream(InputRandomAccessStream & underlying,
                                                             std::uint32_t packagePassword)
    : m_pUnderlying(&underlying), m_Password(packagePassword)
{
    WriteFrameworkRecord(e_LogRecord::Info, "Game data package encoded stream opened. Name: " + underlying.GetName());
}

DataPackageEncoderInputStream::~DataPackageEncoderInputStream()
{
    WriteFrameworkRecord(e_LogRecord::Info,
                         "Game data package encoded stream closed. Name: " + m_pUnderlying->GetName());
}

void DataPackageEncoderInputStream::Read(unsigned char * buffer, unsigned size, unsigned & read)
{
    MutexLock lock(m_Mutex);
    ReadUnlocked(buffer, size, read);
}

void DataPackageEncoderInputStream::ReadAt(std::uint32_t position, unsigned char * buffer, unsigned size,
                                           unsigned & read)
{
    MutexLock lock(m_Mutex);
    // The stream seeks only when the position is unknown or differs. m_PositionKnown is cleared
    // first, so a seek that throws leaves the position unknown.
    if (!m_PositionKnown || m_KnownPosition != position) {
        m_PositionKnown = false;
        m_pUnderlying->SetPosition(static_cast<int>(position), RandomAccessOrigin::Begin);
    }
    ReadUnlocked(buffer, size, read);
}

void DataPackageEncoderInputStream::ReadUnlocked(unsigned char * buffer, unsigned size, unsigned & read)
{
    read = 0;
    if (size == 0) {
        return;
    }
    // The start must be taken before reading, because Scramble depends on each byte's file offset.
    const std::uint32_t start = m_PositionKnown ? m_KnownPosition : m_pUnderlying->GetPosition();
    // The flag is cleared during the read, so a throw makes the next read ask the file for its
    // position.
    m_PositionKnown = false;
    m_pUnderlying->Read(buffer, size, read);
    // Scramble only XORs each byte with a value fixed by its offset and the key, so applying it
    // again to the read bytes restores them.
    DataPackageFormat::Scramble(buffer, read, start, m_Password);
    m_KnownPosition = start + read;
    m_PositionKnown = true;
}

void DataPackageEncoderInputStream::SetPosition(int offset, RandomAccessOrigin origin)
{
    MutexLock lock(m_Mutex);
    m_PositionKnown = false;
    m_pUnderlying->SetPosition(offset, origin);
}

std::string DataPackageEncoderInputStream::GetName()
{
    return m_pUnderlying->GetName();
}

unsigned DataPackageEncoderInputStream::GetSize() const
{
    MutexLock lock(m_Mutex);
    return m_pUnderlying->GetSize();
}

unsigned DataPackageEncoderInputStream::GetPosition() const
{
    MutexLock lock(m_Mutex);
    return m_pUnderlying->GetPosition();
}

} // namespace zyn::impl
