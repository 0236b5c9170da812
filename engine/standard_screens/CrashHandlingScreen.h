#pragma once

#include "engine/standard_screens/CrashDataSender.h"
#include "engine/standard_screens/UploadScreen.h"

#include <string>

namespace zyn {

class ScreenManager;

// When the framework setting "CrashHandling/Enable" is true, runs the crash-log upload
// screen as the manager's main screen until the player closes it; otherwise does nothing.
// A description that lacks a required object throws.
void ShowCrashHandlingScreen(ScreenManager & manager);

namespace impl {

// The upload screen of "framework/Screens/CrashHandling": sends the previous run's logs and
// the active player's files to "CrashHandling/AutoURL{os}"; its fallbacks open the page
// "CrashHandling/ManualURL{os}" or mail the files to "CrashHandling/SendTo{os}", each
// offered only when set.
class CrashHandlingScreen : public UploadScreen {
public:
    CrashHandlingScreen(ScreenManager & manager, ProgressInfo progress);
    // A transfer in progress is abandoned, and the log says so.
    ~CrashHandlingScreen() override;

    // The screen stays as it is when the context is reloaded: a new one would start a
    // new upload.
    void Recreate(ProgressInfo) override {}

    void StartUpload() override;
    bool IsUploadFinished() override;
    void AbortUpload() override;
    bool IsUploading() const override { return static_cast<bool>(m_pSender); }
    bool CanUseWeb() const override { return !m_ManualUrl.empty(); }
    void UseWeb() override;
    bool CanSendMail() const override { return !m_MailAddress.empty(); }
    void SendByMail() override;

private:
    std::string m_ManualUrl;
    std::string m_MailAddress;
    RefCounterPtr<CrashDataSender> m_pSender;
};

} // namespace impl
} // namespace zyn
