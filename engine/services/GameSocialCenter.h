#pragma once

#include "engine/runtime/EventSource.h"

#include <string>
#include <vector>

namespace zyn {

class GameSocialCenter;
class Window;

// One entry of a high-score board of the social service.
struct Highscore {
    std::string player;
    int score = 0;
    int rank = 0;
};

class GameSocialCenterEventSink {
public:
    virtual ~GameSocialCenterEventSink() = default;
    virtual void OnGameSocialCenterConnectChanged(GameSocialCenter &, bool /*connected*/) {}
    virtual void OnAchievementsRead(GameSocialCenter &, const std::vector<std::string> & /*achievements*/) {}
    virtual void OnHighScoreReceived(GameSocialCenter &, const std::vector<Highscore> & /*scores*/) {}
    virtual void OnMaxRankReceived(GameSocialCenter &, int /*rank*/) {}
};

// The achievements and high-score service of a platform that has one. A framework singleton;
// answers come through the event sinks.
class GameSocialCenter : public EventSourceT<GameSocialCenterEventSink> {
public:
    static GameSocialCenter & Instance();

    virtual bool IsAvailable() = 0;
    virtual bool IsConnected() = 0;
    virtual void Connect(Window & window) = 0;
    virtual std::string GetPlayerName() = 0;
    virtual void ResetAchievements() = 0;
    virtual void ReportAchievement(const std::string & achievement, float percentDone) = 0;
    virtual void ReadAchievements() = 0;
    virtual void ShowAchievements(Window & window) = 0;
    virtual void ReportHighScore(const std::string & board, int score) = 0;
    virtual void ReadHighScores(const std::string & board, int first, int count) = 0;
    virtual void ReadMaxRank(const std::string & board) = 0;
    virtual void ShowHighScores(Window & window, const std::string & board) = 0;

protected:
    virtual ~GameSocialCenter() = default;
};

} // namespace zyn
