#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/screens/ScreenId.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/standard_screens/LoadingScreen.h"

#include <string>

namespace zyn {

class ScreenManager;

// Shows the standard loading screen as the main screen or as a popup and passes progress on
// to it. The popup closes through its close transition when the indicator goes; a main
// screen stays until the caller shows another. Without a standard loading screen progress is
// dropped.
class LoadingScreenProgressIndicator : public ProgressIndicator {
public:
    // Returns once the screen's open transition is over.
    LoadingScreenProgressIndicator(ScreenManager & manager, bool asMainScreen);
    ~LoadingScreenProgressIndicator() override;
    LoadingScreenProgressIndicator(const LoadingScreenProgressIndicator &) = delete;
    LoadingScreenProgressIndicator & operator=(const LoadingScreenProgressIndicator &) = delete;

    void SetProgress(float progress) override;

private:
    ScreenManager & m_Manager;
    bool m_AsMainScreen;
    ScreenRefCounterPtr<LoadingScreen> m_pScreen;
    ScreenId m_PopupId;
};

// Progress of a long step, shown on the standard loading screen for as long as a copy of the
// answer lives.
ProgressInfo LoadingScreenProgress(ScreenManager & manager, bool asMainScreen, const std::string & text);

} // namespace zyn
