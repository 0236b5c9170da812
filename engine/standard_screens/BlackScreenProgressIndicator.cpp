/*
 * Builds a black screen and shows it as the main screen while the indicator is constructed;
 * LoadingBlackScreen hands the new indicator and the caller's text to a progress object.
 */
#include "engine/standard_screens/BlackScreenProgressIndicator.h"

#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/BlackScreen.h"

namespace zyn {

BlackScreenProgressIndicator::BlackScreenProgressIndicator(ScreenManager & manager)
    : WaitProgressIndicator(manager.GetContext())
{
    const RefCounterPtr<BlackScreen> black(new BlackScreen(manager.GetContext()));
    manager.ShowMainScreen(*black, true, 0.0);
}

ProgressInfo LoadingBlackScreen(ScreenManager & manager, const std::string & text)
{
    return ProgressInfo(new BlackScreenProgressIndicator(manager), text);
}

} // namespace zyn
