#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zyn::test {

// One record of a hand-made package; the optional fields override what the table would
// normally say, to make damaged packages.
struct PackageRecordLayout {
    PackageRecordLayout(std::string name, std::string data, bool compressed)
        : m_Name(std::move(name)), m_Data(std::move(data)), m_Compressed(compressed)
    {
    }

    std::string m_Name;
    std::string m_Data;
    bool m_Compressed = false;
    std::optional<std::uint32_t> m_UnpackedSize;
    std::optional<std::uint32_t> m_Offset;
    std::optional<std::uint32_t> m_StoredSize;
    // When set, the stored bytes of a compressed record (instead of zlib's output).
    std::optional<std::string> m_StoredData;
};

struct PackageLayout {
    unsigned m_Version = 2;
    std::uint32_t m_Password = 0x44332211;
    std::uint32_t m_ResourceVersion = 0;
    std::vector<PackageRecordLayout> m_Records;
    // When set, the record count written instead of the number of records.
    std::optional<std::uint32_t> m_Count;
};

// The bytes of a package built as the format describes, independently of the engine's writer.
std::string MakePackageBytes(const PackageLayout & layout);

// zlib's compress() of the data.
std::string ZlibCompress(const std::string & data);

} // namespace zyn::test
