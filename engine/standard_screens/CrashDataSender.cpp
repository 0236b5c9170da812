#include "engine/standard_screens/CrashDataSender.h"

#include "engine/resources/PlayerDataStorage.h"
#include "engine/resources/PlayerManager.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"

namespace zyn::impl {

namespace {

std::string GetUploadUrl()
{
    return FrameworkSettings()->GetString("CrashHandling/AutoURL{os}", std::string());
}

void ForEachFileOf(const std::string & folder, const std::function<void(const std::string &)> & action)
{
    FileSystem & fileSystem = FileSystem::Instance();
    // A run without a log, or a player without data, is no failure to record.
    if (!fileSystem.IsExist(folder)) {
        return;
    }
    RefCounterPtr<DirectoryEnumerator> entries;
    fileSystem.EnumerateFolder(folder, entries);
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->GetNext(entry)) {
        if (!entry->m_IsDirectory) {
            action(entry->m_Path);
        }
    }
}

} // namespace

CrashDataSender::CrashDataSender() : m_Post(GetUploadUrl(), true, nullptr)
{
    unsigned number = 0;
    ForEachCrashFile([this, &number](const std::string & path) {
        // Counted first: a file that cannot be read keeps its number.
        ++number;
        m_Post.AddFileData("dataFile" + std::to_string(number), path);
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

void CrashDataSender::ForEachCrashFile(const std::function<void(const std::string &)> & action)
{
    const std::function<std::string()> folders[] = {
        [] { return DebugLog::Instance().GetLogDirectory(e_LogGeneration::Previous); },
        [] { return ActivePlayerDataStorage().GetDataDirectory(); },
    };
    for (const auto & folder : folders) {
        try {
            ForEachFileOf(folder(), action);
        } catch (const Exception &) {
            // The exception has logged itself; the next folder goes on.
        }
    }
}

} // namespace zyn::impl
