/*
 * Checks how ScoreFormula splits a level's score into time, object, star and achievement parts,
 * and how it reads its star points, from the ScoreFormula element of the project settings. Each
 * case writes its settings into a fresh LocationDataFolder and fills a LevelGameState. It then
 * calls Apply with the count of list objects and compares the parts written back onto the state,
 * and the returned total, with the expected numbers. The best score on the state takes the total
 * only when the total is higher.
 */
#include "game/search/ScoreFormula.h"

#include "support/LocationData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;

// The parts of one level's score with the settings of "ScoreFormula" given.
struct ScoreCase {
    const char * name;
    std::string settings;
    std::int32_t timeLeft;
    // Passed to Apply as its second argument; with the defaults 12 objects give 120 points.
    int listObjects;
    std::array<bool, 3> stars;
    std::int32_t trophies;
    std::int32_t specialFinds;
    std::int32_t frenzyFinds;
    // With the defaults the first case gives 30 seconds × 5 = 150, 12 × 10 = 120 and two stars ×
    // 50 = 100, so 370 in all; 2 trophies give 500.
    std::array<std::int32_t, 5> parts; // time, object, star, achievement, total
};

TEST(ScoreFormulaTest, PartsOfTheScore)
{
    // A multiplier of 1.5 on 3 seconds gives 22.5, which rounds up to 23. Star points "10,20" with
    // three stars give 10 + 20 + 20 = 50. Values that do not read fall back to 50 per star.
    // 2000000000 × 5 does not fit an int32, so the part and the total stop at 2147483647.
    const ScoreCase cases[] = {
        {"defaults", "", 30, 12, {true, true, false}, 0, 0, 0, {150, 120, 100, 0, 370}},
        {"special and frenzy finds", "", 0, 12, {false, false, false}, 0, 1, 3, {0, 170, 0, 0, 170}},
        {"trophies", "", 0, 0, {false, false, false}, 2, 0, 0, {0, 0, 0, 500, 500}},
        {"half a point rounds up", "<ScoreMultiplicator><Multiplier>1.5</Multiplier></ScoreMultiplicator>", 3, 0,
         {false, false, false}, 0, 0, 0, {23, 0, 0, 0, 23}},
        {"star points of two", "<StarPoints>10,20</StarPoints>", 0, 0, {true, true, true}, 0, 0, 0, {0, 0, 50, 0, 50}},
        {"blanks around numbers", "<StarPoints> 7 , 8 ,9,11</StarPoints>", 0, 0, {false, false, true}, 0, 0, 0,
         {0, 0, 9, 0, 9}},
        {"a piece that is no number", "<StarPoints>many,20</StarPoints>", 0, 0, {true, false, false}, 0, 0, 0,
         {0, 0, 50, 0, 50}},
        {"empty star points", "<StarPoints></StarPoints>", 0, 0, {false, true, false}, 0, 0, 0, {0, 0, 50, 0, 50}},
        {"points beyond the int range stop at its end",
         "<TimeLeftPoints>2000000000</TimeLeftPoints><ObjectPoints>2000000000</ObjectPoints>", 5, 5,
         {false, false, false}, 0, 0, 0, {2147483647, 2147483647, 0, 0, 2147483647}},
    };
    // Each case gets its own data folder, so one case's settings never reach the next.
    for (const ScoreCase & item : cases) {
        SCOPED_TRACE(item.name);
        zyn::test::LocationDataFolder data;
        data.WriteProjectSettings("<GameParameters><ScoreFormula>" + item.settings + "</ScoreFormula></GameParameters>");
        LevelGameState level;
        level.timeLeft = item.timeLeft;
        level.starReached = item.stars;
        level.trophies = item.trophies;
        level.specialFinds = item.specialFinds;
        level.frenzyFinds = item.frenzyFinds;
        // A new ScoreFormula is made only after this case's settings file exists.
        const std::int32_t total = ScoreFormula().Apply(level, item.listObjects);
        EXPECT_THAT((std::array<std::int32_t, 5>{level.timeScore, level.objectScore, level.starScore,
                                                 level.achievementScore, total}),
                    ::testing::ElementsAreArray(item.parts));
        // A fresh state starts below every expected total, so the best score should follow the
        // total here.
        EXPECT_EQ(level.bestScore, total);
    }
}

// A list shorter than three repeats its last value, a longer one is cut after the third, and an
// empty or partly unreadable list gives 50 for each star.
TEST(ScoreFormulaTest, StarPointsRepeatTheLastValue)
{
    const struct {
        const char * text;
        std::array<std::int32_t, 3> points;
    } cases[] = {
        {"10,20", {10, 20, 20}}, {"5", {5, 5, 5}}, {"1,2,3,4", {1, 2, 3}}, {"", {50, 50, 50}},
        // A list that does not read whole is named and not read.
        {"4,", {50, 50, 50}}, {"500, lots, 500", {50, 50, 50}},
    };
    for (const auto & item : cases) {
        SCOPED_TRACE(item.text);
        zyn::test::LocationDataFolder data;
        data.WriteProjectSettings(std::string("<GameParameters><ScoreFormula><StarPoints>") + item.text +
                                  "</StarPoints></ScoreFormula></GameParameters>");
        EXPECT_EQ(ScoreFormula().GetStarPoints(), item.points);
    }
}

// No project settings are written, so the defaults apply: 12 objects × 10 = 120. That is below the
// stored 900, so the best score stays at 900, and Apply sets no stars.
TEST(ScoreFormulaTest, ALowerTotalLeavesTheBestScore)
{
    zyn::test::LocationDataFolder data;
    LevelGameState level;
    level.bestScore = 900;
    EXPECT_EQ(ScoreFormula().Apply(level, 12), 120);
    EXPECT_EQ(level.bestScore, 900);
    EXPECT_THAT(level.starReached, ElementsAre(false, false, false));
}

} // namespace
} // namespace TarnelCore
