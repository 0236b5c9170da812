#pragma once

#include "game/locations/LevelGameState.h"

#include <array>
#include <cstdint>

namespace TarnelCore {

// The score of a finished word or picture list, from "project/GameParameters/ScoreFormula":
// points per second left, per object found, per star reached and per trophy won, each part
// scaled by the multiplier "ScoreMultiplicator/Multiplier".
class ScoreFormula {
public:
    // Reads the settings; a missing key takes its default.
    ScoreFormula();

    // Writes the four parts and the best score into the level's record and answers the
    // total. listObjectCount: the objects that the drawn list matched.
    std::int32_t Apply(LevelGameState & level, int listObjectCount) const;

    float GetMultiplier() const { return m_Multiplier; }
    const std::array<std::int32_t, LevelGameState::c_StarCount> & GetStarPoints() const { return m_StarPoints; }

private:
    // round(points * (value * m)), held inside the int32 range.
    std::int32_t Scale(std::int32_t points, float value) const;

    float m_Multiplier;
    std::int32_t m_TimeLeftPoints;
    std::int32_t m_ObjectPoints;
    std::array<std::int32_t, LevelGameState::c_StarCount> m_StarPoints{};
    std::int32_t m_AchievementPoints;
};

} // namespace TarnelCore
