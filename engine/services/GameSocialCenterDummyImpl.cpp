/*
 * Backs GameSocialCenter::Instance with an implementation that has no service behind it. Queries
 * answer false or an empty player name, and no method raises an event, so a sink waiting for
 * OnAchievementsRead, OnHighScoreReceived, OnMaxRankReceived or a connect change never hears back.
 * Each method only passes the service name and its own name to LogUnavailableSocialCall before
 * returning.
 */
#include "engine/services/GameSocialCenterDummyImpl.h"

#include "engine/services/SocialServiceLog.h"

namespace zyn {
namespace {

void LogSocialCenterCall(const char * operation)
{
    LogUnavailableSocialCall("GameSocialCenter", operation);
}

} // namespace

GameSocialCenter & GameSocialCenter::Instance()
{
    // The factory is a function-local static; Obtain is asked for a GameSocialCenterDummyImpl and
    // hands it back through its GameSocialCenter base.
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<GameSocialCenterDummyImpl, GameSocialCenter>();
}

bool GameSocialCenterDummyImpl::IsAvailable()
{
    LogSocialCenterCall("IsAvailable");
    return false;
}

bool GameSocialCenterDummyImpl::IsConnected()
{
    LogSocialCenterCall("IsConnected");
    return false;
}

void GameSocialCenterDummyImpl::Connect(Window &)
{
    // No OnGameSocialCenterConnectChanged follows, so IsConnected keeps answering false.
    LogSocialCenterCall("Connect");
}

std::string GameSocialCenterDummyImpl::GetPlayerName()
{
    LogSocialCenterCall("GetPlayerName");
    // Empty: callers must cope with no known player.
    return std::string();
}

void GameSocialCenterDummyImpl::ResetAchievements()
{
    LogSocialCenterCall("ResetAchievements");
}

void GameSocialCenterDummyImpl::ReportAchievement(const std::string &, float)
{
    LogSocialCenterCall("ReportAchievement");
}

void GameSocialCenterDummyImpl::ReadAchievements()
{
    LogSocialCenterCall("ReadAchievements");
}

void GameSocialCenterDummyImpl::ShowAchievements(Window &)
{
    LogSocialCenterCall("ShowAchievements");
}

void GameSocialCenterDummyImpl::ReportHighScore(const std::string &, int)
{
    LogSocialCenterCall("ReportHighScore");
}

void GameSocialCenterDummyImpl::ReadHighScores(const std::string &, int, int)
{
    LogSocialCenterCall("ReadHighScores");
}

void GameSocialCenterDummyImpl::ReadMaxRank(const std::string &)
{
    LogSocialCenterCall("ReadMaxRank");
}

void GameSocialCenterDummyImpl::ShowHighScores(Window &, const std::string &)
{
    LogSocialCenterCall("ShowHighScores");
}

} // namespace zyn
