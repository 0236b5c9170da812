/*
 * Scrambles data on its way to the package file, taking the underlying stream's current position
 * as the offset of the first byte. As a result, bytes written after a SetPosition are keyed by
 * their new place.
 */
#include "engine/resources/packages/DataPackageEncoderOutputStream.h"

#include "engine/resources/packages/DataPackageFormat.h"

namespace zyn::impl {

DataPackageEncoderOutputStream::DataPackageEncoderOutputStream(OutputRandomAccessStream & underlying,
                                                               std::uint32_t packagePassword)
    : m_pUnderlying(&underlying), m_Password(packagePassword)
{
}

void DataPackageEncoderOutputStream::Write(const unsigned char * data, unsigned size)
{
    if (size == 0) {
        return;
    }
    const std::uint32_t start = m_pUnderlying->GetPosition();
    m_Buffer.assign(data, data + size);
    DataPackageFormat::Scramble(m_Buffer.data(), m_Buffer.size(), start, m_Password);
    m_pUnderlying->Write(m_Buffer.data(), size);
}

} // namespace zyn::impl
