#include "engine/standard_screens/CrashDataSender.h"

#include "engine/platform/ConfinedFolderPosix.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"

namespace zyn::impl {

namespace {

std::string GetUploadUrl()
{
    return FrameworkSettings()->GetString("CrashHandling/AutoURL{os}", std::string());
}

// The files of one folder that are sent, within what is left of the total. Every file passes
// through the folder held open inside the data home, so nothing outside it is named or read.
void ForEachFileOf(const std::string & folder, std::uint64_t & total, const CrashDataSender::FileAction & action)
{
    const ConfinedFolderPosix confined(ApplicationDataStorage::Instance().GetRootDirectory(), folder);
    // A run without a log, or a player without data, is no failure to record.
    if (!confined.IsFound()) {
        return;
    }
    RefCounterPtr<DirectoryEnumerator> entries;
    FileSystem::Instance().EnumerateFolder(folder, entries);
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->GetNext(entry)) {
        std::uint64_t size = 0;
        if (!confined.GetFileSize(entry->m_Name, size)) {
            continue;
        }
        if (size > CrashDataSender::c_MaxFileBytes || size > CrashDataSender::c_MaxTotalBytes - total) {
            WriteFrameworkRecord(e_LogRecord::Info, "Crash data file left out for its size: " + entry->m_Path);
            continue;
        }
        total += size;
        action(confined, entry->m_Name, size);
    }
}

} // namespace

CrashDataSender::CrashDataSender() : m_Post(GetUploadUrl(), true, nullptr)
{
    unsigned number = 0;
    ForEachCrashFile([this, &number](const ConfinedFolderPosix & folder, const std::string & name, std::uint64_t size) {
        // Counted first: a file that cannot be read keeps its number.
        ++number;
        std::vector<unsigned char> bytes;
        // At most the size listed, so that a file that grew meanwhile cannot pass the total.
        folder.ReadFile(name, size, bytes);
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

void CrashDataSender::ForEachCrashFile(const FileAction & action)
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
