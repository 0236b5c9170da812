/*
 * Reads one record's stored bytes at record offset plus position in the package's scrambled
 * stream. Reads are clamped to the stored size, and the stream keeps its own position for seeks.
 */
#include "engine/resources/packages/DataPackageRecordStream.h"

#include "engine/runtime/ExceptionStream.h"

#include <algorithm>

namespace zyn::impl {

DataPackageRecordStream::DataPackageRecordStream(DataPackageEncoderInputStream & package,
                                                 const DataPackageRecord & record)
    : m_pPackage(&package),
      m_Name(record.m_Name),
      m_Offset(record.m_Offset),
      m_StoredSize(record.m_StoredSize)
{
}

void DataPackageRecordStream::Read(unsigned char * buffer, unsigned size, unsigned & read)
{
    read = 0;
    // Example: a stored size of 50 at position 45 turns a read of 10 into 5; at position 50 it
    // returns with nothing read.
    const unsigned wanted = std::min<std::uint32_t>(size, m_StoredSize - m_Position);
    if (wanted == 0) {
        return;
    }
    m_pPackage->ReadAt(m_Offset + m_Position, buffer, wanted, read);
    m_Position += read;
}

void DataPackageRecordStream::SetPosition(int offset, RandomAccessOrigin origin)
{
    // Signed 64-bit, so a negative target or one past 32 bits fails the range check instead of
    // wrapping; End with offset -10 on 50 bytes gives 40.
    std::int64_t base = 0;
    if (origin == RandomAccessOrigin::Current) {
        base = m_Position;
    } else if (origin == RandomAccessOrigin::End) {
        base = m_StoredSize;
    }
    const std::int64_t target = base + offset;
    if (target < 0 || target > m_StoredSize) {
        ExceptionStream() << "Error setting stream position \"" << GetName() << "\". Unexpected end of stream."
                          << zyn::ExceptionStreamEnd;
    }
    m_Position = static_cast<std::uint32_t>(target);
}

std::string DataPackageRecordStream::GetName()
{
    return m_pPackage->GetName() + "/" + m_Name;
}

} // namespace zyn::impl
