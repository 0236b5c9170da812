/*
 * Defines the package layout: a clear header of magic, version byte, key and, from version 2 on,
 * resource version, followed by a scrambled area holding the record table and the record data. All
 * numbers are little-endian 32-bit values. ReadTable parses the table through TableBuffer, which
 * reads in bounded blocks and refuses any request beyond the package's end. A damaged count or
 * name length therefore fails before any large allocation. Each entry is also checked against the
 * package size and the inflate ratio.
 */
#include "engine/resources/packages/DataPackageFormat.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/OutputStream.h"

#include <algorithm>
#include <cstring>

namespace zyn::impl::DataPackageFormat {
namespace {

// A guess of the average name length, so that a table usually comes in one block.
const std::uint64_t c_NameLengthGuess = 64;
// The most a single block of the table reads beyond what is needed at once.
const std::uint64_t c_MaxBlockHint = 64u << 20;

// The bytes 01 02 03 04 decode to 0x04030201.
std::uint32_t DecodeUInt32(const unsigned char * bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint32_t ReadUInt32(InputStream & stream)
{
    unsigned char bytes[4];
    stream.Read(bytes, sizeof(bytes));
    return DecodeUInt32(bytes);
}

[[noreturn]] void ThrowEndOfStream(InputStream & stream)
{
    ExceptionStream() << "Error reading stream \"" << stream.GetName() << "\". Unexpected end of stream."
                      << zyn::ExceptionStreamEnd;
}

[[noreturn]] void ThrowBadRecord(InputStream & stream, const DataPackageRecord & record, const char * problem)
{
    ExceptionStream() << "Data package record is damaged \"" << stream.GetName() << "\". Record \""
                      << record.m_Name << "\" " << problem << "." << zyn::ExceptionStreamEnd;
}

// The table's bytes, fetched from the stream in blocks as the parser asks for them; every
// request is checked against what the package still holds before it is read.
class TableBuffer {
public:
    TableBuffer(InputStream & stream, std::uint64_t bytesLeft) : m_Stream(stream), m_BytesLeft(bytesLeft) {}

    // The next `size` bytes; `hint` is how much more the caller is likely to want.
    const unsigned char * Take(std::uint64_t size, std::uint64_t hint)
    {
        // Unread bytes still in the block are served directly; only a shortfall triggers a fetch.
        if (m_Block.size() - m_Cursor < size) {
            Fetch(size, hint);
        }
        const unsigned char * result = m_Block.data() + m_Cursor;
        m_Cursor += static_cast<std::size_t>(size);
        return result;
    }

private:
    void Fetch(std::uint64_t size, std::uint64_t hint)
    {
        // missing is the number of bytes needed beyond those left in the block.
        const std::uint64_t missing = size - (m_Block.size() - m_Cursor);
        if (missing > m_BytesLeft) {
            ThrowEndOfStream(m_Stream);
        }
        // Reads at least what is missing and up to the hint capped at 64 MiB, but never more than
        // the package still holds. With 10 missing, hint 5000 and 3000 left, it reads 3000.
        const std::uint64_t amount = std::min(m_BytesLeft, std::max(missing, std::min(hint, c_MaxBlockHint)));
        // Consumed bytes are dropped and the unread ones moved to the front before new ones are
        // appended.
        m_Block.erase(m_Block.begin(), m_Block.begin() + static_cast<std::ptrdiff_t>(m_Cursor));
        m_Cursor = 0;
        const std::size_t kept = m_Block.size();
        m_Block.resize(kept + static_cast<std::size_t>(amount));
        m_Stream.Read(m_Block.data() + kept, static_cast<unsigned>(amount));
        m_BytesLeft -= amount;
    }

    InputStream & m_Stream;
    std::uint64_t m_BytesLeft;
    std::vector<unsigned char> m_Block;
    std::size_t m_Cursor = 0;
};

} // namespace

void Scramble(unsigned char * data, std::size_t size, std::uint32_t fileOffset, std::uint32_t password)
{
    // Eight bytes at a time: the low bytes of their eight positions, each of which steps by
    // 8 from one word to the next (wrapping within its byte), and the key bytes, which
    // repeat every 4 positions and so stand in the same place in every word.
    const unsigned turn = 8 * (fileOffset & 3);
    // turn rotates the key so its low byte matches the first byte's offset. For fileOffset 5, turn
    // is 8 and key byte 1 comes first, as the byte-wise rule uses password >> 8 at position 5.
    const std::uint32_t key32 = turn == 0 ? password : (password >> turn) | (password << (32 - turn));
    // The 32-bit pattern appears twice, because eight consecutive positions cover the four key
    // bytes twice.
    const std::uint64_t key = key32 | (static_cast<std::uint64_t>(key32) << 32);
    std::uint64_t positions = 0;
    for (unsigned k = 0; k < 8; ++k) {
        // Only the low byte counts, so fileOffset 254 gives the positions 254, 255, 0, 1 and so on
        // up to 5.
        positions |= static_cast<std::uint64_t>((fileOffset + k) & 0xFF) << (8 * k);
    }
    constexpr std::uint64_t c_Step = 0x0808080808080808u;
    constexpr std::uint64_t c_Low7 = 0x7F7F7F7F7F7F7F7Fu;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        // memcpy reads and writes the word whatever the alignment of data.
        std::memcpy(&word, data + i, sizeof(word));
        word ^= positions ^ key;
        std::memcpy(data + i, &word, sizeof(word));
        // A byte-wise add without carries between the bytes.
        positions = ((positions & c_Low7) + c_Step) ^ (positions & ~c_Low7);
    }
    // The remaining 0 to 7 bytes use the same rule one byte at a time, so the result does not
    // depend on how the data is split into calls.
    for (; i < size; ++i) {
        const std::uint32_t position = fileOffset + static_cast<std::uint32_t>(i);
        data[i] ^= static_cast<unsigned char>((position & 0xFF) ^ (password >> (8 * (position & 3))));
    }
}

Header ReadHeader(InputStream & stream)
{
    unsigned char magic[sizeof(c_Magic)];
    stream.Read(magic, sizeof(magic));
    if (std::memcmp(magic, c_Magic, sizeof(c_Magic)) != 0) {
        ExceptionStream() << "Specified stream is not a data package \"" << stream.GetName() << "\"."
                          << zyn::ExceptionStreamEnd;
    }
    Header header;
    header.m_Version = stream.ReadByte();
    // Older versions are read; only versions above c_Version are refused.
    if (header.m_Version > c_Version) {
        ExceptionStream() << "Unsupported data package version \"" << stream.GetName()
                          << "\". Version=" << header.m_Version << "." << zyn::ExceptionStreamEnd;
    }
    header.m_Password = ReadUInt32(stream);
    // Version 1 packages carry no resource version, which reads as 0.
    header.m_ResourceVersion = header.m_Version >= 2 ? ReadUInt32(stream) : 0;
    return header;
}

void WriteHeader(OutputStream & stream, const Header & header)
{
    std::vector<unsigned char> bytes(std::begin(c_Magic), std::end(c_Magic));
    bytes.push_back(static_cast<unsigned char>(header.m_Version));
    AppendUInt32(bytes, header.m_Password);
    if (header.m_Version >= 2) {
        AppendUInt32(bytes, header.m_ResourceVersion);
    }
    stream.WriteBytes(bytes);
}

void AppendUInt32(std::vector<unsigned char> & bytes, std::uint32_t value)
{
    for (unsigned shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void AppendEntry(std::vector<unsigned char> & table, const DataPackageRecord & record)
{
    AppendUInt32(table, static_cast<std::uint32_t>(record.m_Name.size()));
    table.insert(table.end(), record.m_Name.begin(), record.m_Name.end());
    AppendUInt32(table, record.m_Compressed ? 1 : 0);
    AppendUInt32(table, record.m_UnpackedSize);
    AppendUInt32(table, record.m_Offset);
    AppendUInt32(table, record.m_StoredSize);
}

std::uint64_t GetTableSize(const std::vector<DataPackageRecord> & records)
{
    std::uint64_t size = c_CountSize;
    for (const DataPackageRecord & record : records) {
        // Each entry is its name bytes plus the fixed fields AppendEntry writes around the name.
        size += record.m_Name.size() + c_EntryFixedSize;
    }
    return size;
}

std::vector<DataPackageRecord> ReadTable(InputStream & scrambled, std::uint64_t packageSize, std::uint32_t tableOffset)
{
    // A table offset at or past the end leaves no space, so reading the count fails at once.
    const std::uint64_t tableSpace = packageSize > tableOffset ? packageSize - tableOffset : 0;
    TableBuffer table(scrambled, tableSpace);
    const std::uint32_t count = DecodeUInt32(table.Take(c_CountSize, c_CountSize));
    const std::uint64_t fixedPart = std::uint64_t(count) * c_EntryFixedSize;
    // Every entry needs at least its fixed fields, so a count that cannot fit in the space left is
    // refused.
    if (fixedPart > tableSpace - c_CountSize) {
        ThrowEndOfStream(scrambled);
    }
    // The count was checked against the package's size, so this stays in proportion to it.
    std::vector<DataPackageRecord> records;
    records.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        DataPackageRecord & record = records.emplace_back();
        // The hint estimates the rest of the table from the entries left, for example 100 times
        // the fixed size plus 64 for 100 entries left, so most tables arrive in one block.
        const std::uint64_t hint = std::uint64_t(count - index) * (c_EntryFixedSize + c_NameLengthGuess);
        const std::uint32_t nameLength = DecodeUInt32(table.Take(4, hint));
        // A huge nameLength is refused by TableBuffer, checked against the bytes left, before
        // anything is allocated.
        const unsigned char * name = table.Take(nameLength, hint);
        record.m_Name.assign(reinterpret_cast<const char *>(name), nameLength);
        const unsigned char * fields = table.Take(16, hint);
        record.m_Compressed = DecodeUInt32(fields) != 0;
        record.m_UnpackedSize = DecodeUInt32(fields + 4);
        record.m_Offset = DecodeUInt32(fields + 8);
        record.m_StoredSize = DecodeUInt32(fields + 12);
        // Computed in 64 bits so that an offset near 4 GiB plus a size cannot wrap below the
        // package size.
        if (std::uint64_t(record.m_Offset) + record.m_StoredSize > packageSize) {
            ThrowBadRecord(scrambled, record, "lies outside the package");
        }
        // Uncompressed data must match the unpacked size exactly. Compressed data may expand by at
        // most c_MaxInflateRatio times.
        const bool sizeFits = record.m_Compressed
                                  ? record.m_UnpackedSize <= std::uint64_t(record.m_StoredSize) * c_MaxInflateRatio
                                  : record.m_UnpackedSize == record.m_StoredSize;
        if (!sizeFits) {
            ThrowBadRecord(scrambled, record, "has a bad unpacked size");
        }
    }
    return records;
}

} // namespace zyn::impl::DataPackageFormat
