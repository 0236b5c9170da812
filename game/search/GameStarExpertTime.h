#pragma once

#include "game/search/GameStar.h"

namespace TarnelCore {

// The star for finishing the level within the expert time: the time limit of the level's
// task type. The level's play time, which the tools can slow, is measured against it.
class GameStarExpertTime : public GameStar {
public:
    using GameStar::GameStar;

    // Takes the time limit of the current location and task type.
    void Start() override;
    void Update(float /*dt*/) override {}
    void SetCollector(HOCollector * /*collector*/) override {}
    // The share of the expert time left; 0 while a level is played outside the saved game.
    float GetProgress() const override;
    bool IsAchieved() const override { return GetProgress() > 0.0f; }

    float GetExpertTime() const { return m_ExpertTime; }

private:
    float m_ExpertTime = 60.0f;
};

// The seconds of the level's expert time not yet played: the expert star's time, taken when the
// level started, or the current limit when the game lists no such star. Read every frame by
// the warnings, so a faulty limit is not reported again on each of them.
float GetExpertSecondsLeft(const GameState & gameState);

} // namespace TarnelCore
