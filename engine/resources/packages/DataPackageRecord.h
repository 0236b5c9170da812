#pragma once

#include <cstdint>
#include <string>

namespace zyn::impl {

// One entry of a data package's record table.
class DataPackageRecord {
public:
    // False for the kinds that are already compressed (images, Ogg, ...), by the extension
    // of the name compared without case.
    static bool CanBeCompressed(const std::string & name);

    std::string m_Name;
    bool m_Compressed = false;
    std::uint32_t m_UnpackedSize = 0;
    std::uint32_t m_Offset = 0;
    std::uint32_t m_StoredSize = 0;
};

} // namespace zyn::impl
