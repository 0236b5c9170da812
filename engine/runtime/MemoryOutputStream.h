#pragma once

#include "engine/runtime/RandomAccessStream.h"

#include <string>
#include <vector>

namespace zyn {

// Collects written bytes in a vector. A write sets the length to position + size: writing
// after moving back cuts off what followed, writing past the end leaves zero bytes between.
class MemoryOutputStream : public OutputRandomAccessStream {
public:
    explicit MemoryOutputStream(const std::string & name = "");
    MemoryOutputStream(const MemoryOutputStream &) = default;
    MemoryOutputStream & operator=(const MemoryOutputStream &) = default;

    void Write(const unsigned char * data, unsigned size) override;
    void SetPosition(int offset, RandomAccessOrigin origin) override;
    std::string GetName() override { return m_Name; }
    unsigned GetSize() const override;
    unsigned GetPosition() const override { return m_Position; }

    const std::vector<unsigned char> & GetData() const { return m_Data; }

private:
    std::vector<unsigned char> m_Data;
    unsigned m_Position = 0;
    std::string m_Name;
};

} // namespace zyn
