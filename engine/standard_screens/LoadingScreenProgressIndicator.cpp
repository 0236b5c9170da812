/*
 * Ties a progress indicator to the standard loading screen. If the game has no such screen,
 * m_pScreen stays empty, and SetProgress and the destructor then do nothing.
 */
#include "engine/standard_screens/LoadingScreenProgressIndicator.h"

#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/StandardScreens.h"

namespace zyn {

LoadingScreenProgressIndicator::LoadingScreenProgressIndicator(ScreenManager & manager, bool asMainScreen)
    : m_Manager(manager), m_AsMainScreen(asMainScreen)
{
    if (!manager.GetStandardScreens().GetScreen(e_StandardScreenType::Loading, m_pScreen)) {
        return;
    }
    if (asMainScreen) {
        manager.ShowMainScreen(*m_pScreen, false, 0.0);
    } else {
        manager.ShowPopup(*m_pScreen, m_PopupId);
    }
    // Starting at 0 always forces a redraw, so the bar shows empty before the wait.
    m_pScreen->SetProgress(0.0f);
    manager.WaitTransitionsEnd();
}

LoadingScreenProgressIndicator::~LoadingScreenProgressIndicator()
{
    if (m_pScreen && !m_AsMainScreen) {
        // Only a popup is closed here; a main screen is left for the caller to replace.
        m_Manager.ClosePopup(m_PopupId, true);
    }
}

void LoadingScreenProgressIndicator::SetProgress(float progress)
{
    if (m_pScreen) {
        m_pScreen->SetProgress(progress);
    }
}

ProgressInfo LoadingScreenProgress(ScreenManager & manager, bool asMainScreen, const std::string & text)
{
    // The new indicator is handed to the returned ProgressInfo along with the text.
    return ProgressInfo(new LoadingScreenProgressIndicator(manager, asMainScreen), text);
}

} // namespace zyn
