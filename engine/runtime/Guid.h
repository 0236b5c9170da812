#pragma once

#include <cstddef>

namespace zyn {

// A 16-byte globally unique identifier, in the byte order of its text form.
class Guid {
public:
    static constexpr unsigned int c_DataSize = 16;

    Guid();
    // Copies the first size bytes, at most c_DataSize; the rest stay 0.
    Guid(const unsigned char * data, unsigned int size);

    const unsigned char * GetData() const { return m_Data; }

    bool operator==(const Guid & other) const;
    bool operator!=(const Guid & other) const { return !(*this == other); }
    // Lexicographic over the bytes as unsigned values, first byte first.
    bool operator<(const Guid & other) const;

private:
    unsigned char m_Data[c_DataSize];
};

} // namespace zyn
