#pragma once

#include "engine/resources/packages/DataPackageRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zyn {
class InputStream;
class OutputStream;
} // namespace zyn

namespace zyn::impl {

// The byte layout of a data package: a plain header ("zynpk", version, password and, from
// version 2, the resource version), then a scrambled record table and the record data.
// All integers are little-endian; offsets count from the first byte of the file.
namespace DataPackageFormat {

inline constexpr char c_Magic[5] = {'z', 'y', 'n', 'p', 'k'};
inline constexpr unsigned c_Version = 2;
inline constexpr std::uint32_t c_HeaderSize = 14;
// Versions 0 and 1 have no resource version.
inline constexpr std::uint32_t c_OldHeaderSize = 10;
// Count, flag, sizes and offset of an entry; the name's bytes come on top.
inline constexpr std::uint32_t c_EntryFixedSize = 20;
inline constexpr std::uint32_t c_CountSize = 4;
// Deflate cannot expand data more than this much, so a compressed record that claims a
// larger unpacked size is damaged.
inline constexpr std::uint64_t c_MaxInflateRatio = 1032;

struct Header {
    unsigned m_Version = c_Version;
    std::uint32_t m_Password = 0;
    std::uint32_t m_ResourceVersion = 0;

    std::uint32_t GetSize() const { return m_Version >= 2 ? c_HeaderSize : c_OldHeaderSize; }
};

// The scrambling is an exclusive-or, the same in both directions: the byte at file offset P
// is combined with (P mod 256) and the key byte P mod 4 of the little-endian password.
void Scramble(unsigned char * data, std::size_t size, std::uint32_t fileOffset, std::uint32_t password);

// Reads and checks the plain header; throws naming the stream for a wrong magic, an
// unsupported version or a short stream.
Header ReadHeader(InputStream & stream);
void WriteHeader(OutputStream & stream, const Header & header);

// Appends the clear bytes of a table entry.
void AppendEntry(std::vector<unsigned char> & table, const DataPackageRecord & record);
void AppendUInt32(std::vector<unsigned char> & bytes, std::uint32_t value);

std::uint64_t GetTableSize(const std::vector<DataPackageRecord> & records);

// Reads the record table from a scrambled stream positioned at its start, in large blocks
// parsed from memory. The count, every name length and every record's place are checked
// against the package's size before anything is allocated for them, so a damaged table
// gives an exception naming the package, never a huge allocation.
std::vector<DataPackageRecord> ReadTable(InputStream & scrambled, std::uint64_t packageSize, std::uint32_t tableOffset);

} // namespace DataPackageFormat
} // namespace zyn::impl
