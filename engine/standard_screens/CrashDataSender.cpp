#include "engine/standard_screens/CrashDataSender.h"

#include "engine/platform/PlainFilePosix.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"

namespace zyn::impl {

namespace {

std::string GetUploadUrl()
{
    return FrameworkSettings()->GetString("CrashHandling/AutoURL{os}", std::string());
}

// The files of one folder that are sent, within what is left of the total.
void ForEachFileOf(const std::string & folder, std::uint64_t & total,
    const std::function<void(const std::string &, std::uint64_t)> & action)
{
    FileSystem & fileSystem = FileSystem::Instance();
    // A run without a log, or a player without data, is no failure to record.
    if (!fileSystem.IsExist(folder)) {
        return;
    }
    // A folder that is itself a link would send whatever folder it points to.
    if (impl::PlainFilePosix::IsLink(folder)) {
        WriteFrameworkRecord(e_LogRecord::Info, "Crash data folder left out for being a link: " + folder);
        return;
    }
    RefCounterPtr<DirectoryEnumerator> entries;
    fileSystem.EnumerateFolder(folder, entries);
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->GetNext(entry)) {
        std::uint64_t size = 0;
        if (!impl::PlainFilePosix::GetSize(entry->m_Path, size)) {
            continue;
        }
        if (size > CrashDataSender::c_MaxFileBytes || size > CrashDataSender::c_MaxTotalBytes - total) {
            WriteFrameworkRecord(e_LogRecord::Info, "Crash data file left out for its size: " + entry->m_Path);
            continue;
        }
        total += size;
        action(entry->m_Path, size);
    }
}

} // namespace

CrashDataSender::CrashDataSender() : m_Post(GetUploadUrl(), true, nullptr)
{
    unsigned number = 0;
    ForEachCrashFile([this, &number](const std::string & path, std::uint64_t size) {
        // Counted first: a file that cannot be read keeps its number.
        ++number;
        std::vector<unsigned char> bytes;
        // At most the size listed, so that a file that grew meanwhile cannot pass the total.
        impl::PlainFilePosix::Read(path, size, bytes);
        std::string name;
        FilePath::SplitPath(path, nullptr, &name);
        m_Post.AddFileData("dataFile" + std::to_string(number), name, std::move(bytes));
    });
}

bool CrashDataSender::Perform()
{
    std::string reply;
    try {
        if (!m_Post.Perform(reply)) {
            return false;
        }
    } catch (const Exception &) {
        m_Failed = true;
        throw;
    }
    if (reply != "SUCCESS") {
        ExceptionStream() << "Server error: " << reply << zyn::ExceptionStreamEnd;
    }
    return true;
}

void CrashDataSender::ForEachCrashFile(const std::function<void(const std::string &, std::uint64_t)> & action)
{
    std::uint64_t total = 0;
    const std::function<std::string()> folders[] = {
        [] { return DebugLog::Instance().GetLogDirectory(e_LogGeneration::Previous); },
        [] { return ActivePlayerDataStorage().GetDataDirectory(); },
    };
    for (const auto & folder : folders) {
        try {
            ForEachFileOf(folder(), total, action);
        } catch (const Exception &) {
            // The exception has logged itself; the next folder goes on.
        }
    }
}

} // namespace zyn::impl
