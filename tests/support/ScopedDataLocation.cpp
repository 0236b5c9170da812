/*
 * Makes a temporary folder the engine's data home and application-data location for one test,
 * deleting all framework singletons before and after so that none carries state across tests. Also
 * reads and writes whole files.
 */
#include "support/ScopedDataLocation.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace zyn::test {

ScopedDataLocation::ScopedDataLocation(bool enableLog)
{
    // Deleting first means the singletons created afterwards see the new location, not a previous
    // test's.
    FrameworkSingletonFactory::DeleteAllObjects();
    HoldAsDataHome(m_Folder.Path());
    ApplicationDataStorage::Instance().SetCustomLocation(m_Folder.Path());
    DebugLog::Instance().Enable(enableLog);
}

ScopedDataLocation::~ScopedDataLocation()
{
    // Before the folder goes: the singletons may still write their logs into it.
    FrameworkSingletonFactory::DeleteAllObjects();
}

std::string ScopedDataLocation::GetLogFilePath(const std::string & stream) const
{
    return m_Folder / ("ProgramLog/Current/" + stream + ".log");
}

bool HoldAsDataHome(const std::string & path)
{
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    // Hold receives both the path and the open folder; this function closes its own descriptor
    // once Hold returns.
    DataHomeFolderPosix::Hold(path, folder);
    ::close(folder);
    return true;
}

std::string ReadWholeFile(const std::string & path)
{
    std::ifstream file(path, std::ios::binary);
    // A stream that failed to open gives an empty range, so a missing file reads as "".
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string & path, const std::string & text)
{
    // A file that cannot be opened is silently not written.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace zyn::test
