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
    FrameworkSingletonFactory::DeleteAllObjects();
    // As a running game holds its data home, so that its files are reached as the game's are.
    const int folder = ::open(m_Folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DataHomeFolderPosix::Hold(m_Folder.Path(), folder);
    ::close(folder);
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

std::string ReadWholeFile(const std::string & path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string & path, const std::string & text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace zyn::test
