#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/services/GameSocialCenter.h"

namespace zyn {

// No achievements or high-score service here: nothing is available, no player is known and
// no answer ever comes. Each call leaves a line in the engine log.
class GameSocialCenterDummyImpl : public FrameworkSingleton, public GameSocialCenter {
public:
    bool IsAvailable() override;
    bool IsConnected() override;
    void Connect(Window & window) override;
    std::string GetPlayerName() override;
    void ResetAchievements() override;
    void ReportAchievement(const std::string & achievement, float percentDone) override;
    void ReadAchievements() override;
    void ShowAchievements(Window & window) override;
    void ReportHighScore(const std::string & board, int score) override;
    void ReadHighScores(const std::string & board, int first, int count) override;
    void ReadMaxRank(const std::string & board) override;
    void ShowHighScores(Window & window, const std::string & board) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    GameSocialCenterDummyImpl() = default;
    ~GameSocialCenterDummyImpl() override = default;
};

} // namespace zyn
