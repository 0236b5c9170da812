/*
 * Reads the caller's bytes without owning them: Read copies from m_Position on and moves it, and
 * ReadBlock shows the whole block when nothing has been read yet, else reads as the base stream
 * does.
 */
#include "engine/runtime/MemoryInputStream.h"

#include <algorithm>
#include <cstring>

namespace zyn {

MemoryInputStream::MemoryInputStream(const unsigned char * data, unsigned size, const std::string & name)
    : m_pData(data), m_Size(size), m_Name(name)
{
}

void MemoryInputStream::Read(unsigned char * buffer, unsigned size, unsigned & read)
{
    read = 0;
    // A position moved past the end reads nothing, where m_Size - m_Position would otherwise wrap
    // around to a huge count.
    if (m_Position >= m_Size) {
        return;
    }
    read = std::min(size, m_Size - m_Position);
    if (read > 0) {
        std::memcpy(buffer, m_pData + m_Position, read);
    }
    m_Position += read;
}

void MemoryInputStream::ReadBlock(ByteBlock & block)
{
    if (m_Position != 0) {
        InputStream::ReadBlock(block);
        return;
    }
    block.View(m_pData, m_Size);
    m_Position = m_Size;
}

void MemoryInputStream::SetPosition(int offset, RandomAccessOrigin origin)
{
    m_Position = GetRealPosition(offset, origin);
}

} // namespace zyn
