#pragma once

#include "engine/runtime/GameReporting.h"

namespace zyn {

// Reports each game event as a statistics event of its own name. The menu shown, the options
// shown and the tell-a-friend button are menu navigations, so a game that reports navigation
// its own way changes them too.
class GameReportingDefault : public GameReporting {
public:
    void LogMainMenuShown() override;
    void LogRateMainMenuCanceled() override;
    void LogOptionsShown() override;
    void LogLevelStart(const std::string & level) override;
    void LogLevelFinished(const std::string & level) override;
    void LogMiniGameStart(const std::string & name) override;
    void LogMiniGameSkipped(const std::string & name) override;
    void LogMiniGameFinished(const std::string & name) override;
    void LogAchievementEarned(const std::string & name) override;
    void LogTellAFriendTapped() override;
    void LogGameCompleted(const std::string & value) override;
    void LogMenuNavigate(const std::string & target) override;
};

} // namespace zyn
