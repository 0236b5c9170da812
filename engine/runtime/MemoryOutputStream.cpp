#include "engine/runtime/MemoryOutputStream.h"

#include "engine/runtime/StreamError.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace zyn {

MemoryOutputStream::MemoryOutputStream(const std::string & name) : m_Name(name)
{
}

void MemoryOutputStream::Write(const unsigned char * data, unsigned size)
{
    // In 64 bits: a position moved far past the end plus the size must not wrap around and
    // make the copy land outside the vector.
    const std::uint64_t end = std::uint64_t(m_Position) + size;
    const auto throwTooLarge = [&] {
        impl::ThrowStreamError("Error writing stream", m_Name,
            "Data is too large to fit in memory (" + std::to_string(end) + "b).");
    };
    if (end > std::numeric_limits<unsigned>::max()) {
        throwTooLarge();
    }
    try {
        m_Data.resize(static_cast<std::size_t>(end));
    } catch (const std::bad_alloc &) {
        throwTooLarge();
    }
    if (size > 0) {
        std::memcpy(m_Data.data() + m_Position, data, size);
    }
    m_Position = static_cast<unsigned>(end);
}

void MemoryOutputStream::SetPosition(int offset, RandomAccessOrigin origin)
{
    m_Position = GetRealPosition(offset, origin);
}

unsigned MemoryOutputStream::GetSize() const
{
    return static_cast<unsigned>(m_Data.size());
}

} // namespace zyn
