#pragma once

#include "engine/runtime/RandomAccessStream.h"

#include <string>

namespace zyn {

// Reads in place from a caller-owned block, which must outlive the stream.
class MemoryInputStream : public InputRandomAccessStream {
public:
    MemoryInputStream(const unsigned char * data, unsigned size, const std::string & name);
    MemoryInputStream(const MemoryInputStream &) = default;
    MemoryInputStream & operator=(const MemoryInputStream &) = default;

    using InputStream::Read;
    void Read(unsigned char * buffer, unsigned size, unsigned & read) override;
    // From the start, the block shows the caller's bytes; elsewhere it reads as any stream.
    void ReadBlock(ByteBlock & block) override;
    void SetPosition(int offset, RandomAccessOrigin origin) override;
    std::string GetName() override { return m_Name; }
    unsigned GetSize() const override { return m_Size; }
    unsigned GetPosition() const override { return m_Position; }

private:
    const unsigned char * m_pData;
    unsigned m_Size;
    unsigned m_Position = 0;
    std::string m_Name;
};

} // namespace zyn
