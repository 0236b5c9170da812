/*
 * Keeps a fixed 16-byte array, zero-filled by default and compared whole with memcmp.
 */
#include "engine/runtime/Guid.h"

#include <algorithm>
#include <cstring>

namespace zyn {

Guid::Guid()
{
    std::memset(m_Data, 0, sizeof(m_Data));
}

Guid::Guid(const unsigned char * data, unsigned int size) : Guid()
{
    // With size 4 only four bytes are copied, and the other twelve stay zero from the delegated
    // constructor.
    std::memcpy(m_Data, data, std::min(size, c_DataSize));
}

bool Guid::operator==(const Guid & other) const
{
    return std::memcmp(m_Data, other.m_Data, c_DataSize) == 0;
}

bool Guid::operator<(const Guid & other) const
{
    // memcmp compares as unsigned char.
    return std::memcmp(m_Data, other.m_Data, c_DataSize) < 0;
}

} // namespace zyn
