#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/screens/WaitProgressIndicator.h"

#include <string>

namespace zyn {

class ScreenManager;

// The window's wait indicator over a black main screen, until progress reaches 1.
class BlackScreenProgressIndicator : public WaitProgressIndicator {
public:
    // Returns once the black screen is on show.
    explicit BlackScreenProgressIndicator(ScreenManager & manager);
};

// Progress of a long step behind a black screen with the wait indicator.
ProgressInfo LoadingBlackScreen(ScreenManager & manager, const std::string & text);

} // namespace zyn
