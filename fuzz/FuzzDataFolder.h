#pragma once

// A game data folder of the fuzz process's own, read through the resource loader, for
// targets whose readers take their documents from the game data. The input is split into
// documents at NUL bytes.
#include "engine/resources/ResourceLoader.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::filesystem::path & DataFolder()
{
    static const zyn::test::TempFolder s_Folder;
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = s_Folder.Path();
        std::filesystem::create_directories(path / "GameData");
        zyn::ResourceLoader::Instance().SetDataDirectory(path.string());
        return path;
    }();
    return folder;
}

// Writes a file of the data tree ("xml/locations/fuzz.xml"), creating its folders.
inline void WriteDataFile(const std::string & relative, const std::string & bytes)
{
    const std::filesystem::path path = DataFolder() / "GameData" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The input up to its next NUL byte, or the rest; rest keeps what follows.
inline std::string TakePart(std::string & rest)
{
    const std::size_t end = rest.find('\0');
    std::string part = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return part;
}

} // namespace fuzz
