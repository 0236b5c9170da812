/*
 * Declares the game events the engine reports, from menus, levels and mini-games to achievements
 * and completion, as pure virtual calls that each implementation maps to its own reporting. It is
 * reference-counted through a virtual RefCounter base.
 */
#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

// The game's own events, which a game may report in its own way.
class GameReporting : public virtual RefCounter {
public:
    virtual void LogMainMenuShown() = 0;
    virtual void LogRateMainMenuCanceled() = 0;
    virtual void LogOptionsShown() = 0;
    virtual void LogLevelStart(const std::string & level) = 0;
    virtual void LogLevelFinished(const std::string & level) = 0;
    virtual void LogMiniGameStart(const std::string & name) = 0;
    virtual void LogMiniGameSkipped(const std::string & name) = 0;
    virtual void LogMiniGameFinished(const std::string & name) = 0;
    virtual void LogAchievementEarned(const std::string & name) = 0;
    virtual void LogTellAFriendTapped() = 0;
    virtual void LogGameCompleted(const std::string & value) = 0;
    // GameReportingDefault routes three other events through this call.
    virtual void LogMenuNavigate(const std::string & target) = 0;
};

} // namespace zyn
