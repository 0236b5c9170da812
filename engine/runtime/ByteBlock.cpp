#include "engine/runtime/ByteBlock.h"

namespace zyn {

unsigned char * ByteBlock::Allocate(std::size_t size)
{
    m_pOwned.reset();
    m_pData = nullptr;
    m_Size = 0;
    // Default-initialised: the bytes are left as the allocator gives them.
    m_pOwned.reset(new unsigned char[size]);
    m_pData = m_pOwned.get();
    m_Size = size;
    return m_pOwned.get();
}

void ByteBlock::View(const unsigned char * data, std::size_t size)
{
    m_pOwned.reset();
    m_pData = data;
    m_Size = size;
}

} // namespace zyn
