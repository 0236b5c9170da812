#pragma once

#include "game/search/LocationGameStar.h"

namespace TarnelCore {

// The star for finding objects in quick succession, set by "project/GameParameters/Frenzy":
// a chain of "Objects" finds after a first one, each within "TimeFrame" seconds of the one
// before, starts a frenzy of "Duration" seconds, during which every find counts extra.
// Times are the game state's game time.
class GameStarFrenzy : public LocationGameStar {
public:
    // Reads the settings; a value that is not above 0 takes its default with a warning.
    explicit GameStarFrenzy(GameState & gameState);

    void Start() override;
    // Ends a chain whose next find is overdue, and a frenzy whose time is over.
    void Update(float dt) override;
    void SetCollector(HOCollector * collector) override { ListenForCollector(collector); }
    // The chain's share of its length, draining while the next find is awaited; during a
    // frenzy the share of its time left.
    float GetProgress() const override;
    bool IsAchieved() const override { return m_Achieved; }

    int GetChain() const { return m_Chain; }
    bool IsFrenzyRunning() const { return m_Chain >= m_Objects; }

    void OnObjectFound(Location & location, LocObject & object) override;

private:
    float Now() const;
    void EndChain();

    bool m_Achieved = false;
    int m_Objects;
    float m_TimeFrame;
    float m_Duration;
    int m_Chain = 0;
    float m_FrenzyTimeLeft = 0.0f;
    // The game time of the chain's last find; below 0 when there is none.
    float m_LastFind = -1.0f;
};

} // namespace TarnelCore
