#include "engine/runtime/CrashMonitor.h"

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DataHomeFolder.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/OutputStream.h"

namespace zyn {

CrashMonitor & CrashMonitor::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<CrashMonitor>();
}

std::string CrashMonitor::ChooseGuardFilePath()
{
    // Whatever is kept in the place of the folder or of the guard, the guard goes beside it:
    // it holds nothing that a player would miss, and it must not keep the game from starting.
    std::string note;
    const std::string folder = ApplicationDataStorage::Instance().GetProgramDataDirectory(&note);
    if (!note.empty()) {
        WriteFrameworkRecord(e_LogRecord::Warning, note);
    }
    const std::string name = DataHomeFolder::ChooseNameSaying(folder, "RunGuard", false, "The crash monitor", note);
    if (!note.empty()) {
        WriteFrameworkRecord(e_LogRecord::Warning, note);
    }
    return folder + "/" + name;
}

void CrashMonitor::Start()
{
    if (m_Started) {
        return;
    }
    WriteFrameworkRecord(e_LogRecord::Info, "Crash monitor starting.");
    FileSystem & fileSystem = FileSystem::Instance();
    const std::string path = ChooseGuardFilePath();
    std::string folder;
    FilePath::SplitPath(path, &folder, nullptr);
    try {
        fileSystem.CreateFolder(folder);
        // Only a guard that was surely there tells of a crash: a folder that cannot be
        // searched hides it, and is refused below before anyone is told of one.
        m_PreviousRunCrashed = fileSystem.IsExist(path);
        RefCounterPtr<OutputRandomAccessStream> guard;
        fileSystem.OpenOutputStream(path, true, guard);
        guard->WriteString("If you see this file then program is either running or stopped incorrectly.");
    } catch (const Exception & failure) {
        m_PreviousRunCrashed = false;
        ExceptionStream() << "The game cannot start: it notes that it runs in the folder \"" << folder
                          << "\", which cannot be used. " << failure.GetReasonOrMessage()
                          << " The folder must belong to you and allow you to read and write in it." << ExceptionStreamEnd;
    }
    m_GuardFilePath = path;
    m_Started = true;
    WriteFrameworkRecord(e_LogRecord::Info, std::string("Crash monitor started. Previous run crashed: ") +
                                                (m_PreviousRunCrashed ? "1" : "0") + ".");
}

void CrashMonitor::Stop()
{
    if (!m_Started) {
        return;
    }
    m_Started = false;
    m_PreviousRunCrashed = false;
    try {
        FileSystem::Instance().RemoveFile(m_GuardFilePath);
        WriteFrameworkRecord(e_LogRecord::Info, "Crash monitor stopped.");
    } catch (const Exception & e) {
        WriteFrameworkRecord(e_LogRecord::Warning,
            "Crash monitor stopped, but guard file not deleted. Error: " + e.GetErrorMessage());
    }
}

} // namespace zyn
