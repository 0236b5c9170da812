#include "engine/standard_screens/CrashHandlingScreen.h"

#include "engine/platform/ConfinedFolderPosix.h"
#include "engine/platform/PrivateCopyFolder.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/shell/FileOpen.h"
#include "engine/shell/Mail.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace zyn {

void ShowCrashHandlingScreen(ScreenManager & manager)
{
    if (!FrameworkSettings()->GetValue("CrashHandling/Enable", false)) {
        return;
    }
    const ScreenRefCounterPtr<impl::CrashHandlingScreen> screen(
        new impl::CrashHandlingScreen(manager, ProgressInfo::NoProgress()));
    manager.ShowMainScreen(*screen, true, 0.0);
}

namespace impl {

CrashHandlingScreen::CrashHandlingScreen(ScreenManager & manager, ProgressInfo progress)
    : UploadScreen("framework/Screens/CrashHandling", manager, progress)
{
    const RefCounterPtr<SettingsNode> settings = FrameworkSettings();
    m_ManualUrl = settings->GetString("CrashHandling/ManualURL{os}", std::string());
    m_MailAddress = settings->GetString("CrashHandling/SendTo{os}", std::string());
}

CrashHandlingScreen::~CrashHandlingScreen()
{
    AbortUpload();
}

void CrashHandlingScreen::StartUpload()
{
    // A start that fails leaves no earlier upload behind.
    m_pSender.Reset();
    m_pSender = new CrashDataSender();
    WriteFrameworkRecord(e_LogRecord::Info, "Crash log start uploading. URL: " + m_pSender->GetUrl());
}

bool CrashHandlingScreen::IsUploadFinished()
{
    if (!m_pSender || !m_pSender->Perform()) {
        return false;
    }
    WriteFrameworkRecord(e_LogRecord::Info, "Crash log uploaded successfully.");
    return true;
}

void CrashHandlingScreen::AbortUpload()
{
    if (!m_pSender) {
        return;
    }
    if (m_pSender->IsInProgress()) {
        WriteFrameworkRecord(e_LogRecord::Info, "Crash log transition aborted.");
    }
    m_pSender.Reset();
}

void CrashHandlingScreen::UseWeb()
{
    FileOpen::Instance().OpenFile(m_ManualUrl, &GetWindow());
    WriteFrameworkRecord(e_LogRecord::Info, "Crash log uploaded manually. URL: " + m_ManualUrl);
}

void CrashHandlingScreen::SendByMail()
{
    // The mail program opens its attachments by path, maybe only when the player sends the
    // message: it gets copies of what was read through the checked folders, so that a folder
    // swapped for a link meanwhile cannot send anything else. The copies of the last mail
    // stay until the next one, or until the game ends.
    static std::unique_ptr<PrivateCopyFolder> s_Copies;
    s_Copies.reset();
    auto copies = std::make_unique<PrivateCopyFolder>();
    Mail & mail = Mail::Instance();
    mail.ClearAll();
    mail.SetTo(m_MailAddress);
    mail.SetSubject("Game crash log");
    // Each folder's copies lie apart, and a file found twice is attached once.
    std::vector<std::string> folders;
    std::set<std::string> attached;
    CrashDataSender::ForEachCrashFile([&](const ConfinedFolderPosix & folder, const std::string & name, std::uint64_t size) {
        if (!attached.insert(folder.GetFilePath(name)).second) {
            return;
        }
        auto group = std::find(folders.begin(), folders.end(), folder.GetPath());
        if (group == folders.end()) {
            group = folders.insert(folders.end(), folder.GetPath());
        }
        std::vector<unsigned char> bytes;
        folder.ReadFile(name, size, bytes);
        mail.AddAttachment(copies->Add(std::to_string(group - folders.begin() + 1), name, bytes));
    });
    s_Copies = std::move(copies);
    mail.SendMail(GetWindow());
    WriteFrameworkRecord(e_LogRecord::Info, "Crash log sent by mail. Address: " + m_MailAddress);
}

} // namespace impl
} // namespace zyn
