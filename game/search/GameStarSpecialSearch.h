#pragma once

#include "game/search/LocationGameStar.h"

namespace TarnelCore {

// The star for finding a designated object within "SpecialSearchTime" seconds of
// "project/GameParameters". The search begins at a random moment of the level, or at once
// while fewer than five objects are marked for the search; a level has at most one.
class GameStarSpecialSearch : public LocationGameStar {
public:
    // Reads the special-search time (10 s by default).
    explicit GameStarSpecialSearch(GameState & gameState);

    // Draws the moment at which the search begins.
    void Start() override;
    // Counts down to the search, lets the collector choose the object, and has it dropped
    // once its time is over. Idle while a level is played outside the saved game.
    void Update(float dt) override;
    void SetCollector(HOCollector * collector) override;
    // The share of the search time left while an object is chosen.
    float GetProgress() const override;
    bool IsAchieved() const override { return m_Achieved; }

    float GetSpecialSearchTime() const { return m_SpecialSearchTime; }
    float GetCountdown() const { return m_Countdown; }

    void OnObjectFound(Location & location, LocObject & object) override;

private:
    zyn::RefCounterPtr<HOCollector> m_pCollector;
    bool m_Achieved = false;
    float m_SpecialSearchTime;
    float m_Elapsed = 0.0f;
    float m_Countdown = 0.0f;
};

} // namespace TarnelCore
