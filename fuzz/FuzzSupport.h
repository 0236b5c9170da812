// What the fuzz targets share: a quiet engine log, and a scratch folder of the process for
// the readers that take files by path.
#pragma once

#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"

#include "support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zyn::fuzz {

// A property that every input must keep: a broken one stops the run where the fuzzer sees it.
inline void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Building an exception writes a log record; millions of them would only cost time.
inline void QuietLog()
{
    static const bool s_Quiet = [] {
        impl::SetFrameworkRecordWriter(nullptr);
        return true;
    }();
    (void)s_Quiet;
}

// A folder of this process, removed with everything in it when the process ends.
class ScratchFolder {
public:
    static const std::string & Path()
    {
        static const test::TempFolder s_Folder;
        return s_Folder.Path();
    }
};

// Writes the bytes to a file below the scratch folder (whose folders must exist) and returns
// its path.
inline std::string WriteScratchFile(const std::string & relative, const std::uint8_t * data, std::size_t size)
{
    const std::string path = ScratchFolder::Path() + "/" + relative;
    std::FILE * file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

// Writes the bytes as a loose file of the game data ("xml/text_fuzz.xml") that the resource
// loader reads, with every cache of the loader cleared, so that the next request reads it.
inline void WriteGameDataFile(const std::string & relative, const std::uint8_t * data, std::size_t size)
{
    static const bool s_Data = [] {
        QuietLog();
        for (const char * folder : {"/GameData/xml", "/GameData/atl"}) {
            FileSystem::Instance().CreateFolder(ScratchFolder::Path() + folder);
        }
        ResourceLoader::Instance().SetDataDirectory(ScratchFolder::Path());
        ResourceLoader::Instance().SetLanguageId("EN");
        return true;
    }();
    (void)s_Data;
    WriteScratchFile("GameData/" + relative, data, size);
    ResourceLoader::Instance().ClearCache();
}

} // namespace zyn::fuzz
