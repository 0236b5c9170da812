#pragma once

#include "engine/runtime/RefCounter.h"

namespace TarnelCore {

class GameState;
class HOCollector;

// One of the three stars a level offers for the way it is played. A goal watches the
// running search, tells its progress for the in-game interface and whether it was reached
// when the level's score is made.
class GameStar : public virtual zyn::RefCounter {
public:
    explicit GameStar(GameState & gameState) : m_GameState(gameState) {}
    GameStar(const GameStar &) = delete;
    GameStar & operator=(const GameStar &) = delete;

    // Resets the goal for a level started afresh.
    virtual void Start() = 0;
    // dt: the frame time in seconds.
    virtual void Update(float dt) = 0;
    // The collector of the task that starts; null when the location screen changes.
    virtual void SetCollector(HOCollector * collector) = 0;
    // 0 to 1.
    virtual float GetProgress() const = 0;
    virtual bool IsAchieved() const = 0;

protected:
    GameState & GetGameState() const { return m_GameState; }

private:
    GameState & m_GameState;
};

} // namespace TarnelCore
