/*
 * Reads the score settings once and turns a finished level's record into a score. Each part is
 * points times a value times the multiplier, rounded half up; the parts are summed in double and
 * clamped to the int32 range.
 */
#include "game/search/ScoreFormula.h"

#include "engine/resources/SettingsResourceLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace TarnelCore {
namespace {

const char c_ScoreFormulaNode[] = "project/GameParameters/ScoreFormula";
constexpr std::int32_t c_DefaultStarPoints = 50;

std::int32_t ClampToInt32(double value)
{
    // NaN maps to 0, and other values are clamped before the cast, because casting an out-of-range
    // double to int32 is undefined.
    const double low = std::numeric_limits<std::int32_t>::min();
    const double high = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::min(high, std::max(low, value)));
}

} // namespace

ScoreFormula::ScoreFormula()
{
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings(c_ScoreFormulaNode);
    m_Multiplier = settings->GetFloat("ScoreMultiplicator/Multiplier", 1.0f);
    m_TimeLeftPoints = settings->GetInt("TimeLeftPoints", 5);
    m_ObjectPoints = settings->GetInt("ObjectPoints", 10);
    m_AchievementPoints = settings->GetInt("AchievementPoints", 250);
    const std::vector<int> points = settings->GetValue("StarPoints", std::vector<int>{c_DefaultStarPoints});
    // A shorter StarPoints list repeats its last value: {20, 40} with three stars gives 20, 40,
    // 40.
    for (std::size_t star = 0; star < m_StarPoints.size(); ++star) {
        m_StarPoints[star] = points[std::min(star, points.size() - 1)];
    }
}

std::int32_t ScoreFormula::Apply(LevelGameState & level, int listObjectCount) const
{
    level.timeScore = Scale(m_TimeLeftPoints, static_cast<float>(level.timeLeft));
    // Special finds count double and frenzy finds count once on top of the list objects. For
    // example, 12 list objects, 3 special and 2 frenzy give 20 objects, which is 200 points at 10
    // each with a multiplier of 1.
    const double objects = static_cast<double>(listObjectCount) + 2.0 * level.specialFinds + level.frenzyFinds;
    level.objectScore = Scale(m_ObjectPoints, static_cast<float>(objects));
    double stars = 0.0;
    for (std::size_t star = 0; star < m_StarPoints.size(); ++star) {
        if (level.starReached[star]) {
            stars += Scale(m_StarPoints[star], 1.0f);
        }
    }
    level.starScore = ClampToInt32(stars);
    level.achievementScore = Scale(m_AchievementPoints, static_cast<float>(level.trophies));
    const std::int32_t total = ClampToInt32(static_cast<double>(level.achievementScore) + level.starScore +
                                            level.timeScore + level.objectScore);
    // bestScore only ever rises.
    level.bestScore = std::max(level.bestScore, total);
    return total;
}

std::int32_t ScoreFormula::Scale(std::int32_t points, float value) const
{
    // The product is formed in single precision as the settings are, then rounded half up.
    const float scaled = value * m_Multiplier;
    // Example: 5 points, 33 seconds and multiplier 1.5 give 5 * 49.5 = 247.5, which rounds to 248.
    return ClampToInt32(std::floor(static_cast<double>(points) * static_cast<double>(scaled) + 0.5));
}

} // namespace TarnelCore
