/*
 * Hands out exactly the record's unpacked size of inflated bytes, reading the deflate data through
 * the record stream. Once the last byte is delivered, it probes the inflater once for more.
 */
#include "engine/resources/packages/DataPackageInflatedStream.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/ZlibStreamFactory.h"

#include <algorithm>

namespace zyn::impl {

DataPackageInflatedStream::DataPackageInflatedStream(InputStream & recordStream, std::uint32_t unpackedSize)
    : m_pRecord(&recordStream), m_UnpackedSize(unpackedSize)
{
    ZlibStreamFactory::CreateInputStream(recordStream, unpackedSize, m_pInflater);
}

void DataPackageInflatedStream::Read(unsigned char * buffer, unsigned size, unsigned & read)
{
    read = 0;
    // Clamped to what is still owed: with 100 unpacked and 96 delivered, a read of 10 asks the
    // inflater for 4, and at 100 it asks for nothing.
    const unsigned wanted = std::min<std::uint32_t>(size, m_UnpackedSize - m_Delivered);
    if (wanted > 0) {
        m_pInflater->Read(buffer, wanted, read);
        m_Delivered += read;
    }
    // A zero-size read never starts the probe; any other read at the end does, and m_CheckedEnd
    // keeps it to once.
    if (size > 0 && m_Delivered == m_UnpackedSize) {
        CheckNothingFollows();
    }
}

void DataPackageInflatedStream::CheckNothingFollows()
{
    if (m_CheckedEnd) {
        return;
    }
    m_CheckedEnd = true;
    unsigned char extra = 0;
    unsigned read = 0;
    m_pInflater->Read(&extra, 1, read);
    if (read != 0) {
        ExceptionStream() << "Error decompressing zip stream \"" << GetName()
                          << "\". Data is longer than its declared size." << zyn::ExceptionStreamEnd;
    }
}

} // namespace zyn::impl
