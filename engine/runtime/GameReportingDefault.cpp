/*
 * Turns each game event into one ApplicationStatistics::LogEvent call with a fixed event name. The
 * event's argument, if it has one, is passed as a one-element list.
 */
#include "engine/runtime/GameReportingDefault.h"

#include "engine/runtime/ApplicationStatistics.h"

namespace zyn {

void GameReportingDefault::LogMainMenuShown()
{
    // Going through the virtual LogMenuNavigate logs "Menu navigate" with "MainMenu", unless a
    // subclass overrides it.
    LogMenuNavigate("MainMenu");
}

void GameReportingDefault::LogRateMainMenuCanceled()
{
    // The one event logged with no parameter list.
    ApplicationStatistics::LogEvent("RateMainMenuCanceled");
}

void GameReportingDefault::LogOptionsShown()
{
    LogMenuNavigate("Settings");
}

void GameReportingDefault::LogLevelStart(const std::string & level)
{
    // For example, level "L3" logs "LevelStart" with the list {"L3"}.
    ApplicationStatistics::LogEvent("LevelStart", {level});
}

void GameReportingDefault::LogLevelFinished(const std::string & level)
{
    ApplicationStatistics::LogEvent("LevelFinished", {level});
}

// The analytics reports group the mini-game events by these names, opening bracket and all.
void GameReportingDefault::LogMiniGameStart(const std::string & name)
{
    ApplicationStatistics::LogEvent("MiniGameStart(", {name});
}

void GameReportingDefault::LogMiniGameSkipped(const std::string & name)
{
    ApplicationStatistics::LogEvent("MiniGameSkipped(", {name});
}

void GameReportingDefault::LogMiniGameFinished(const std::string & name)
{
    ApplicationStatistics::LogEvent("MiniGameFinished(", {name});
}

void GameReportingDefault::LogAchievementEarned(const std::string & name)
{
    ApplicationStatistics::LogEvent("AchievementEarned", {name});
}

void GameReportingDefault::LogTellAFriendTapped()
{
    LogMenuNavigate("TellAFriend");
}

void GameReportingDefault::LogGameCompleted(const std::string & value)
{
    // This name and "Menu navigate" contain spaces, unlike the other names; reports that match on
    // names must spell them exactly.
    ApplicationStatistics::LogEvent("Game completed", {value});
}

void GameReportingDefault::LogMenuNavigate(const std::string & target)
{
    ApplicationStatistics::LogEvent("Menu navigate", {target});
}

} // namespace zyn
