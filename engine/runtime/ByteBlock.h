#pragma once

#include <cstddef>
#include <memory>

namespace zyn {

// The whole content of a stream in one block, as a decoder takes it: either storage of its
// own, allocated without being zero-filled first since a read fills it at once, or a view of
// bytes that a stream already holds in memory (which must outlive the block).
class ByteBlock {
public:
    ByteBlock() = default;

    const unsigned char * GetData() const { return m_pData; }
    std::size_t GetSize() const { return m_Size; }

    // Storage of size bytes with undefined content, owned by the block; whatever the block
    // held before is let go. Throws std::bad_alloc.
    unsigned char * Allocate(std::size_t size);
    // Shows bytes that someone else owns.
    void View(const unsigned char * data, std::size_t size);

private:
    std::unique_ptr<unsigned char[]> m_pOwned;
    const unsigned char * m_pData = nullptr;
    std::size_t m_Size = 0;
};

} // namespace zyn
