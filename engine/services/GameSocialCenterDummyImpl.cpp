#include "engine/services/GameSocialCenterDummyImpl.h"

#include "engine/services/SocialServiceLog.h"

namespace zyn {
namespace {

void LogCall(const char * operation)
{
    LogUnavailableSocialCall("GameSocialCenter", operation);
}

} // namespace

GameSocialCenter & GameSocialCenter::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<GameSocialCenterDummyImpl, GameSocialCenter>();
}

bool GameSocialCenterDummyImpl::IsAvailable()
{
    LogCall("IsAvailable");
    return false;
}

bool GameSocialCenterDummyImpl::IsConnected()
{
    LogCall("IsConnected");
    return false;
}

void GameSocialCenterDummyImpl::Connect(Window &)
{
    LogCall("Connect");
}

std::string GameSocialCenterDummyImpl::GetPlayerName()
{
    LogCall("GetPlayerName");
    return std::string();
}

void GameSocialCenterDummyImpl::ResetAchievements()
{
    LogCall("ResetAchievements");
}

void GameSocialCenterDummyImpl::ReportAchievement(const std::string &, float)
{
    LogCall("ReportAchievement");
}

void GameSocialCenterDummyImpl::ReadAchievements()
{
    LogCall("ReadAchievements");
}

void GameSocialCenterDummyImpl::ShowAchievements(Window &)
{
    LogCall("ShowAchievements");
}

void GameSocialCenterDummyImpl::ReportHighScore(const std::string &, int)
{
    LogCall("ReportHighScore");
}

void GameSocialCenterDummyImpl::ReadHighScores(const std::string &, int, int)
{
    LogCall("ReadHighScores");
}

void GameSocialCenterDummyImpl::ReadMaxRank(const std::string &)
{
    LogCall("ReadMaxRank");
}

void GameSocialCenterDummyImpl::ShowHighScores(Window &, const std::string &)
{
    LogCall("ShowHighScores");
}

} // namespace zyn
