/*
 * Builds package bytes by hand for tests. The header is plain: "zynpk", a version byte, the
 * password and, from version 2, a resource version. It is followed by a table of records and then
 * the record data, both masked together. Each table entry is worked out from its record's data
 * unless the layout's optional fields override it, which is how damaged tables are made. Put32
 * writes every integer little-endian.
 */
#include "support/PackageBytes.h"

#include <zlib.h>

#include <stdexcept>

namespace zyn::test {
namespace {

void Put32(std::string & bytes, std::uint32_t value)
{
    // Little-endian: 0x44332211 is written as bytes 11 22 33 44.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

} // namespace

std::string ZlibCompress(const std::string & data)
{
    // compressBound gives room for the worst case; compress reports the real length through size,
    // and the string is then cut to it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string result(size, '\0');
    if (compress(reinterpret_cast<Bytef *>(&result[0]), &size, reinterpret_cast<const Bytef *>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK) {
        throw std::runtime_error("zlib compress failed");
    }
    result.resize(size);
    return result;
}

std::string MakePackageBytes(const PackageLayout & layout)
{
    std::string header = "zynpk";
    header.push_back(static_cast<char>(layout.m_Version));
    Put32(header, layout.m_Password);
    if (layout.m_Version >= 2) {
        Put32(header, layout.m_ResourceVersion);
    }
    // The table size is known before the table is written: 4 bytes for the count, plus each
    // record's name and five 32-bit fields (20 bytes). This lets each record's offset be computed
    // while the table is still being built.
    std::size_t tableSize = 4;
    for (const PackageRecordLayout & record : layout.m_Records) {
        tableSize += record.m_Name.size() + 20;
    }
    std::string table;
    std::string data;
    Put32(table, layout.m_Count.value_or(static_cast<std::uint32_t>(layout.m_Records.size())));
    for (const PackageRecordLayout & record : layout.m_Records) {
        const std::string stored =
            record.m_Compressed ? record.m_StoredData.value_or(ZlibCompress(record.m_Data)) : record.m_Data;
        // Offsets count from the start of the file: header, the whole table, then the data of
        // earlier records. For example, version 2 has a 14-byte header, and one record named "a"
        // makes a 25-byte table, so its data starts at 39.
        const auto offset = static_cast<std::uint32_t>(header.size() + tableSize + data.size());
        Put32(table, static_cast<std::uint32_t>(record.m_Name.size()));
        table += record.m_Name;
        Put32(table, record.m_Compressed ? 1 : 0);
        Put32(table, record.m_UnpackedSize.value_or(static_cast<std::uint32_t>(record.m_Data.size())));
        Put32(table, record.m_Offset.value_or(offset));
        Put32(table, record.m_StoredSize.value_or(static_cast<std::uint32_t>(stored.size())));
        data += stored;
    }
    std::string body = table + data;
    const unsigned char key[4] = {
        static_cast<unsigned char>(layout.m_Password), static_cast<unsigned char>(layout.m_Password >> 8),
        static_cast<unsigned char>(layout.m_Password >> 16), static_cast<unsigned char>(layout.m_Password >> 24)};
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::size_t position = header.size() + i;
        // Each body byte is XORed with its file position mod 256 and with the password byte at
        // position mod 4. The mask therefore depends on where the byte lies in the file, not in
        // the body, and the header stays plain.
        body[i] = static_cast<char>(static_cast<unsigned char>(body[i]) ^ (position % 256) ^ key[position % 4]);
    }
    return header + body;
}

} // namespace zyn::test
