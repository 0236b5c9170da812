#include "support/ScopedDataLocation.h"

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zyn::test {

ScopedDataLocation::ScopedDataLocation(bool enableLog)
{
    FrameworkSingletonFactory::DeleteAllObjects();
    char pattern[] = "/tmp/velmo-data-XXXXXX";
    if (!mkdtemp(pattern)) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_Path = pattern;
    ApplicationDataStorage::Instance().SetCustomLocation(m_Path);
    DebugLog::Instance().Enable(enableLog);
}

ScopedDataLocation::~ScopedDataLocation()
{
    FrameworkSingletonFactory::DeleteAllObjects();
    FileSystem::Instance().RemoveFolder(m_Path);
    FrameworkSingletonFactory::DeleteAllObjects();
}

std::string ScopedDataLocation::GetLogFilePath(const std::string & stream) const
{
    return m_Path + "/ProgramLog/Current/" + stream + ".log";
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
